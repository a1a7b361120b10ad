/*
 * Collects proposed RNKO corrections for a list of sent records and then has cEXD carry them out.
 * query() fills fixes_ and apply() works through the same queue, so a query has to come first;
 * until then apply() does nothing. The sent list is borrowed by reference from the caller and must
 * outlive the window.
 */
#include "exchange/core/ui/rnko_fix_window.h"
#include "exchange/core/exd.h"

#include <QCoreApplication>

namespace tq {

RnkoFixWindow::RnkoFixWindow(cEXD& exd, const Queue<ZN_EXDSent>& sent, QWidget* parent)
    : kit::Window("Исправление RNKO", parent), exd_(exd), sent_(sent) {
    moveOnWithEnter();
    list_ = &Form::list(fixes_)
                 .column("ID", "ID", "", 30)
                 .column("SZPS", "ПС", "", 100)
                 .column("SZRNKO", "RNKO текушее", "", 50)
                 .column("SZRNKONEW", "RNKO новое", "", 50);
    button("Выход", [this] { closeWith(0); });
    button(
        "Запрос", [this] { query(); }, "Поиск записей для исправления");
    button(
        "Изменить", [this] { apply(); }, "Внести изменения по найденным записям");
    statusBar(1);
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 300), kit::dialogUnitsY(this, 200));
}

void RnkoFixWindow::query() {
    auto status = [this](const std::string& s) {
        // Called back while cEXD works. Pumping events lets the status bar repaint, and leaving
        // out user input keeps a click from starting a second run or closing the window in the
        // middle of the loop.
        setStatusField(1, s);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    int n = exd_.mRnkoFix_Query(sent_, fixes_, status);
    list_->refresh();
    setStatusField(1, "Записей на изменение " + std::to_string(n));
    if (n == 0)
        message("Исправление RNKO", "Записей для изменения не найдено!", Icon::Information);
}

void RnkoFixWindow::apply() {
    if (fixes_.empty())
        return;
    auto status = [this](const std::string& s) {
        setStatusField(1, s);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    int changed = exd_.mRnkoFix_Apply(fixes_, status);
    // fixes_ is not emptied here, so its record count is still the number of rows found: 3 changed
    // out of 5 found reads "3 из 5".
    setStatusField(1, "Изменено " + std::to_string(changed) + " из " +
                          std::to_string(fixes_.records()));
}

} // namespace tq
