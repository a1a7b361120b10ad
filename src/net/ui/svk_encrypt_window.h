// The file encryption window "Шифрование файла": a file encrypted for the Bank of Russia
// recipients, or an ED file wrapped in a transport envelope, with the run's trace.
#pragma once

#include "net/svk/svk.h"
#include "platform/ui/kit.h"

namespace tq {

class SvkEncryptWindow : public kit::Window {
    Q_OBJECT
public:
    SvkEncryptWindow(cSVK& svk, int32_t ctx, QWidget* parent = nullptr);
    ~SvkEncryptWindow() override;
    // The input chosen: the output name and the envelope flag follow it.
    void setInput(std::string_view file);
    // "Запуск".
    void start();

    struct Values {
        cstring<255> SZIN, SZOUT;
        int32_t FPKCS7 = 0, FENVELOPE = 0;
    };
    Values& values() { return v_; }
    const Queue<gSVKTrace>& trace() const { return trace_; }

private:
    cSVK& svk_;
    int32_t ctx_;
    Queue<gSVKTrace>* previousTrace_;
    Queue<gSVKTrace>* previousErrors_;
    Queue<gSVKTrace> trace_;
    Values v_;
    kit::ListView* list_ = nullptr;
};

TQ_RECORD(SvkEncryptWindow::Values, TQ_FIELD(SZIN), TQ_FIELD(SZOUT), TQ_FIELD(FPKCS7),
          TQ_FIELD(FENVELOPE))

} // namespace tq
