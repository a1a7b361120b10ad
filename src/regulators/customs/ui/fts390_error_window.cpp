#include "regulators/customs/ui/fts390_error_window.h"

namespace tq::modules::customs {

Fts390ErrorWindow::Fts390ErrorWindow(const Fts390Errors& errors, QWidget* parent)
    : kit::Window("Ошибки", parent) {
    moveOnWithEnter();
    for (const std::string& e : errors) {
        tqFts390Error line;
        line.SZSTR = e;
        lines_.add(line);
    }
    list(lines_).column("SZSTR", "Desc", "", 300);
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
}

} // namespace tq::modules::customs
