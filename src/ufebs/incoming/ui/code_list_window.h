// CodeListWindow: "Список кодов" - the code lists of the UFEBS object with the full text of
// the selected code; Ctrl+I runs the maintenance aid over the code lists' workbook.
#pragma once

#include "platform/ui/window.h"

class QPlainTextEdit;

namespace tq {

class cUFEBC;
namespace kit {
class ListView;
}

class CodeListWindow : public kit::Window {
    Q_OBJECT
public:
    explicit CodeListWindow(cUFEBC& u, QWidget* parent = nullptr);
    kit::ListView* list() const { return list_; }
    QPlainTextEdit* full() const { return full_; }
    // The full description of the code at a 1-based position.
    void showFull(std::size_t pos);
    // Ctrl+I.
    void runAid();

private:
    cUFEBC& u_;
    kit::ListView* list_;
    QPlainTextEdit* full_;
};

} // namespace tq
