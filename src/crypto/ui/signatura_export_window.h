// "Экспорт": an object of a Signatura context (a key-pair request, a revocation request)
// written into a file.
#pragma once

#include "crypto/signatura/signatura.h"
#include "platform/ui/kit.h"

namespace tq {

class SignaturaExportWindow : public kit::Window {
    Q_OBJECT
public:
    SignaturaExportWindow(cSignatura& s, int32_t ctx, int32_t kind, std::string_view file,
                          QWidget* parent = nullptr);
    kit::Entry* fileEntry() const { return file_; }
    // "Экспорт": closes the window once the file was written.
    void exportObject();

    struct Values {
        cstring<255> SZFILE;
        int32_t FSHOW = 0, FDER = 0, FGOST = 1;
    };
    Values& values() { return v_; }

    // The result of the last attempt: 0 done, the library's code after a failure, -1 none yet.
    int32_t lastResult() const { return last_; }

private:
    cSignatura& s_;
    int32_t last_ = -1;
    int32_t ctx_, kind_;
    Values v_;
    kit::Entry* file_;
};

TQ_RECORD(SignaturaExportWindow::Values, TQ_FIELD(SZFILE), TQ_FIELD(FSHOW), TQ_FIELD(FDER),
          TQ_FIELD(FGOST))

} // namespace tq
