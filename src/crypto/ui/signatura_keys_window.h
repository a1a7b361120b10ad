// "SPKI_CertList": the certificates a Signatura key set sees, the working one marked, with the
// certificate view, dump, imports, requests and the DER file view in the list's menu.
#pragma once

#include "crypto/signatura/signatura.h"
#include "platform/ui/kit.h"

namespace tq {

class SignaturaKeysWindow : public kit::Window {
    Q_OBJECT
public:
    SignaturaKeysWindow(cSignatura& s, std::string_view pse, uint32_t flags, std::string_view gdbm,
                        QWidget* parent = nullptr);
    ~SignaturaKeysWindow() override;
    kit::ListView& certs() const { return *list_; }
    const Queue<QSPKI_CERTLIST>& shown() const { return q_; }
    int32_t context() const { return ctx_; }
    // A menu entry (1-10) on the current record.
    void menuAction(int item);
    // Opens the context again and refills the list.
    void refresh();

    struct Values {
        cstring<255> SZPSE, SZGDBM;
        int32_t LCOUNT = 0;
    };

private:
    cSignatura& s_;
    uint32_t flags_;
    Values v_;
    Queue<QSPKI_CERTLIST> q_;
    int32_t ctx_ = 0;
    std::string lastRequest_;
    kit::ListView* list_;
};

TQ_RECORD(SignaturaKeysWindow::Values, TQ_FIELD(SZPSE), TQ_FIELD(SZGDBM), TQ_FIELD(LCOUNT))

} // namespace tq
