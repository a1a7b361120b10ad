/*
 * Edits one contact record that belongs to the caller. The entries are bound to the record's
 * fields: storeAll takes the typed text into it and loadAll shows it again. Finishing the BIC
 * entry runs both, with a directory lookup between them. "OK" closes with 1, the result on which
 * the caller applies the record.
 */
#include "ufebs/workplace/ui/ed501_contact_window.h"

#include "platform/field_checks.h"

#include <QPushButton>

namespace tq {

namespace {

const char* titleOf(int action) {
    return action == 1 ? "Добавить запись" : action == 2 ? "Изменить запись" : "Удалить запись";
}

} // namespace

Ed501ContactWindow::Ed501ContactWindow(cUFEBC& u, int action, tqED501Contact& c, QWidget* parent)
    : kit::Window(titleOf(action), parent), u_(u), c_(c) {
    kit::Entry* bic = entry("БИК", kit::field(c_, "BIC"), "", 48);
    bic->setCheck([](std::string_view v) { return checks::bic("БИК", v); });
    entry("Название", kit::field(c_, "NAME"), "", 220);
    kit::Entry* phone = entry("Телефон", kit::field(c_, "PHONES"), "", 220);
    entry("Сотрудники", kit::field(c_, "PERSONS"), "", 220);
    entry("Заметки", kit::field(c_, "NOTE"), "", 220);
    entry("Почта", kit::field(c_, "EMAIL"), "", 220);
    entry("Статус", kit::field(c_, "STATUS"), "", 120);
    endRows();
    connect(bic, &QLineEdit::editingFinished, this, [this] { bicAccepted(); });
    button("OK", [this] { confirm(); });
    cancel_ = button("Отмена", [this] { closeWith(0); });
    kit::enter2Tab(this);
    // Deletion shows the same form as a read-only confirmation, so "OK" still goes through
    // confirm().
    if (action == 3) {
        for (kit::Entry* e : findChildren<kit::Entry*>())
            e->setEnabled(false);
        cancel_->setFocus();
    } else if (action == 2) {
        phone->setFocus();
    } else {
        bic->setFocus();
    }
}

void Ed501ContactWindow::bicAccepted() {
    // The typed text must reach the record before the lookup, since loadAll then refills the
    // entries from that record and would otherwise bring back older values.
    if (!storeAll())
        return;
    if (WorkplaceTools::contactFromDirectory(u_, c_))
        loadAll();
}

void Ed501ContactWindow::confirm() {
    if (!storeAll())
        return;
    closeWith(1);
}

} // namespace tq
