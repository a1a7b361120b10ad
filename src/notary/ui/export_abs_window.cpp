/*
 * Lets the user set one day and an expense flag and returns both through choose(); the window
 * closes with 1 only when the typed day can be read.
 */
#include "notary/ui/export_abs_window.h"
#include "notary/ui/notary_fields.h"

#include "platform/clock.h"

namespace tq {

ExportAbsWindow::ExportAbsWindow(QWidget* parent) : kit::Window("Выгруз в АБС", parent) {
    f_.SZDATE = notary_fields::dayText(today());
    entry("Дата", kit::field(f_, "SZDATE"), "@s10");
    check("отнесение на расходы", kit::field(f_, "FEXPENSE"));
    button("Да", [this] {
        if (!storeAll())
            return;
        // dayOf() returns 0 for text such as "05.03", which lacks a year, and 0 keeps the window
        // open.
        if (!notary_fields::dayOf(f_.SZDATE.view())) {
            message("", "Дата должна быть в виде дд.мм.гггг: " + f_.SZDATE.str());
            return;
        }
        closeWith(1);
    });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

bool ExportAbsWindow::choose(int32_t& date, bool& expense) {
    if (run() != 1)
        return false;
    date = notary_fields::dayOf(f_.SZDATE.view());
    expense = f_.FEXPENSE != 0;
    return true;
}

} // namespace tq
