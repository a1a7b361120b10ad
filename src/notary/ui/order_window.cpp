/*
 * Asks who signs and who executes an accounting order, along with its date, payment identifier and
 * expense mark. The entries work on the window's own record, and choose() copies the answers out
 * only after accept() has stored the fields and closed with 1.
 */
#include "notary/ui/order_window.h"
#include "notary/ui/notary_fields.h"

#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/ui/qt_text.h"

#include <QComboBox>

namespace tq {

namespace {

// Empty slots are dropped and the order is kept: "A", "", "B" gives two items. A position in the
// drop-down therefore need not match the slot in the settings, which is why choose() reads the
// text.
std::vector<std::string> filled(const cstring<255> (&list)[6]) {
    std::vector<std::string> r;
    for (const auto& v : list)
        if (!v.empty())
            r.push_back(v.str());
    return r;
}

} // namespace

OrderWindow::OrderWindow(const gPDSettings& s, QWidget* parent) : kit::Window("Печать", parent) {
    f_.SZDATE = notary_fields::dayText(today());
    f_.SZUIP = s.SZUIP;
    text("Распоряжение в бухгалтерию");
    heads_ = drop("Руководитель", filled(s.SZABOSS));
    users_ = drop("Исполнитель", filled(s.SZAUSER));
    // The order is dated in words: a day that is not one is refused here.
    entry("Дата", kit::field(f_, "SZDATE"), "@s10")->setCheck([](std::string_view v) {
        return v.empty() ? std::string("Дата: укажите дату распоряжения (дд.мм.гггг)")
                         : checks::date("Дата", v);
    });
    entry("УИП", kit::field(f_, "SZUIP"), "@s30");
    check("отнесение на расходы", kit::field(f_, "FEXPENSE"));
    button("Печать", [this] { accept(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

void OrderWindow::accept() {
    if (storeAll())
        closeWith(1);
}

bool OrderWindow::choose(tqOrderChoice& c) {
    // After any other result c is left untouched.
    if (run() != 1)
        return false;
    c.head = fromQs(heads_->currentText());
    c.executor = fromQs(users_->currentText());
    c.date = notary_fields::dayOf(f_.SZDATE.view());
    c.uip = f_.SZUIP.str();
    c.expense = f_.FEXPENSE != 0;
    return true;
}

} // namespace tq
