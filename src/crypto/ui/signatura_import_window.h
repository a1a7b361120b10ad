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

private:
    cSignatura& s_;
    int32_t ctx_, kind_;
    Values v_;
    kit::Entry* file_;
    kit::CheckBox* show_;
};

TQ_RECORD(SignaturaImportWindow::Values, TQ_FIELD(SZFILE), TQ_FIELD(FSHOW))

} // namespace tq
