// "Шифрование файла": the input and output files of a file encryption with a Signatura
// context, and the manager's trace while it is open.
#pragma once

#include "crypto/signatura/signatura.h"
#include "platform/ui/kit.h"

namespace tq {

class SignaturaEncryptWindow : public kit::Window {
    Q_OBJECT
public:
    SignaturaEncryptWindow(cSignatura& s, int32_t ctx, QWidget* parent = nullptr);
    ~SignaturaEncryptWindow() override;
    // The input file chosen: the output name and the envelope box follow it.
    void setInput(std::string_view file);
    // "Запуск".
    void start();

    struct Values {
        cstring<255> SZIN, SZOUT;
        int32_t FENVELOPE = 0, FPKCS7 = 0;
    };
    const Values& values() const { return v_; }

private:
    cSignatura& s_;
    Values v_;
    Queue<QSPKI_TRACE> trace_;
    Queue<QSPKI_TRACE>* previous_;
    kit::ListView* list_;
};

TQ_RECORD(SignaturaEncryptWindow::Values, TQ_FIELD(SZIN), TQ_FIELD(SZOUT), TQ_FIELD(FENVELOPE),
          TQ_FIELD(FPKCS7))

} // namespace tq
