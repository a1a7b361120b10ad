/*
 * Shows the shared contact list from WorkplaceTools and edits it through Ed501ContactWindow.
 * Opening the window reloads that list from its file, so the list is the same object for the
 * constructor, update, reload and save. Keys, buttons and a choice in the list all lead to update
 * with an action code. Positions count from 1, and 0 stands for no row.
 */
#include "ufebs/workplace/ui/ed501_contacts_window.h"

#include "platform/ui_port.h"
#include "ufebs/workplace/ui/ed501_contact_window.h"
#include "ufebs/workplace/workplace_tools.h"

#include <QShortcut>

namespace tq {

Ed501ContactsWindow::Ed501ContactsWindow(cUFEBC& u, std::string_view bic, QWidget* parent)
    : kit::Window("Список ED501-банков", parent), u_(u) {
    moveOnWithEnter();
    Queue<tqED501Contact>& list = WorkplaceTools::contacts();
    WorkplaceTools::mED501Load(list);
    list_ = &this->list(list);
    list_->column("BIC", "БИК", "", 56)
        .column("NAME", "Название", "", 160)
        .column("PHONES", "Телефоны", "", 80)
        .column("PERSONS", "Сотрудники", "", 80)
        .column("NOTE", "Описание", "", 80)
        .column("EMAIL", "Почта", "", 80)
        .column("STATUS", "Статус", "", 48);
    list_->onChoose([this](std::size_t) { update(2); });
    // The shortcuts belong to the list with WidgetShortcut, so Insert and Delete act only while
    // the list itself has the focus.
    auto key = [this](QKeySequence k, int action) {
        auto* s = new QShortcut(k, list_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, [this, action] { update(action); });
    };
    key(QKeySequence(Qt::Key_Insert), 1);
    key(QKeySequence(Qt::Key_Delete), 3);
    button("Вставить", [this] { update(1); });
    button("Изменить", [this] { update(2); });
    button("Удалить", [this] { update(3); });
    button("Загрузить", [this] { reload(); });
    button("Сохранить", [this] { save(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(900, 420);
    list_->refresh();
    // contactOf gives 0 for a bank that is not listed; the first row is then selected, provided
    // there is one.
    if (const std::size_t at = WorkplaceTools::contactOf(list, bic))
        list_->select(at);
    else if (!list.empty())
        list_->select(1);
    list_->setFocus();
}

// The entry window works on a copy, so leaving it with anything but 1 leaves the list as it was.
// Adding starts from an empty contact and needs no current row.
void Ed501ContactsWindow::update(int action) {
    Queue<tqED501Contact>& list = WorkplaceTools::contacts();
    const std::size_t pos = list_->current();
    tqED501Contact c;
    if (action != 1) {
        const tqED501Contact* at = list.get(pos);
        if (!at)
            return;
        c = *at;
    }
    Ed501ContactWindow w(u_, action, c, this);
    if (w.run() != 1)
        return;
    const int at = WorkplaceTools::mED501Apply(list, action, pos, c);
    list_->refresh();
    if (at > 0)
        list_->select(static_cast<std::size_t>(at));
    else if (action == 3 && !list.empty())
        list_->select(std::min(pos, list.records()));
}

void Ed501ContactsWindow::reload() {
    WorkplaceTools::mED501Load(WorkplaceTools::contacts());
    list_->refresh();
    if (!WorkplaceTools::contacts().empty())
        list_->select(1);
}

void Ed501ContactsWindow::save() {
    if (WorkplaceTools::mED501Save(WorkplaceTools::contacts()) != 0)
        message("Список ED501-банков", "Файл не записан: " + WorkplaceTools::contactsFile(),
                Icon::Error);
}

} // namespace tq
