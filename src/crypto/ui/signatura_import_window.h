// "Импорт" (and "Обновление объектов" for the registration centre's updates): one object
// file imported into a Signatura context.
#pragma once

#include "crypto/signatura/signatura.h"
#include "platform/ui/kit.h"

namespace tq {

class SignaturaImportWindow : public kit::Window {
    Q_OBJECT
public:
    SignaturaImportWindow(cSignatura& s, int32_t ctx, int32_t kind, QWidget* parent = nullptr);
    kit::Entry* fileEntry() const { return file_; }
    kit::CheckBox* showBox() const { return show_; }
    // "Импорт": closes the window once the library took the object.
    void import();

    struct Values {
        cstring<255> SZFILE;
        int32_t FSHOW = 0;
    };

    // The result of the last attempt: 0 done, the library's code after a failure, -1 none yet.
    int32_t lastResult() const { return last_; }

private:
    cSignatura& s_;
    int32_t last_ = -1;
    int32_t ctx_, kind_;
    Values v_;
    kit::Entry* file_;
    kit::CheckBox* show_;
};

TQ_RECORD(SignaturaImportWindow::Values, TQ_FIELD(SZFILE), TQ_FIELD(FSHOW))

} // namespace tq
