/*
 * Gives the list windows their common behaviour: buttons, keys and context menu lead to
 * editChosen(), which opens the derived class's record window and refills the list after a change.
 * The derived constructor must call bindList() before anything uses list_.
 */
#include "regulators/tax_accounts/ui/mail_browse_window.h"

#include <QKeyEvent>
#include <QPushButton>

namespace tq::modules::tax_accounts {

MailBrowseWindow::MailBrowseWindow(std::string_view title, QWidget* parent)
    : kit::Window(title, parent) {}

void MailBrowseWindow::bindList(kit::ListView& list) {
    list_ = &list;
    choose_ = button("Выбрать", [this] {
        // Without a current entry the ID is 0, and the window stays open with chosen_ unchanged.
        if (int32_t id = idAt(list_->current())) {
            chosen_ = id;
            closeWith(1);
        }
    });
    button("Вставить", [this] { editChosen(Add, true); });
    change_ = button("Изменить", [this] { editChosen(Change, false); });
    delete_ = button("Удалить", [this] { editChosen(Delete, false); });
    button("Обновить", [this] { refresh(); });
    button("Выход", [this] { closeWith(0); });
    // Enter and a double click change the entry, or show it while nothing may be changed.
    list_->onChoose([this](std::size_t) {
        editChosen(change_->isEnabled() ? Change : View, false);
    });
    list_->installEventFilter(this);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { contextMenu(list_->viewport()->mapToGlobal(p)); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    list_->setFocus();
}

// Returning true consumes the key, so the list does not act on it as well. Enter without Ctrl
// passes on to the list.
bool MailBrowseWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched != list_ || e->type() != QEvent::KeyPress)
        return kit::Window::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (k->key() == Qt::Key_Insert ||
        (k->key() == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier)))
        editChosen(Add, true);
    else if (ctrl && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
        editChosen(Change, false);
    else if (k->key() == Qt::Key_Delete)
        editChosen(Delete, false);
    else
        return kit::Window::eventFilter(watched, e);
    return true;
}

void MailBrowseWindow::setButtons() {
    const bool any = entries() > 0;
    for (QPushButton* b : {choose_, change_, delete_})
        if (b)
            b->setEnabled(any);
}

void MailBrowseWindow::refresh() {
    fill();
    list_->refresh();
    list_->setFocus();
    setButtons();
}

void MailBrowseWindow::editChosen(Mode mode, bool clear) {
    int32_t id = idAt(list_->current());
    if (mode != Add && !id) {
        message("", "Запись не выбрана");
        return;
    }
    // Noted before the refill, which may move the current position.
    const std::size_t at = list_->current();
    // Add with clear passes 0 for an empty record; Add without it passes the current ID as the one
    // to copy.
    if (edit(mode == Add && clear ? 0 : id, mode, clear)) {
        fill();
        list_->refresh();
        setButtons();
        // Stays at the same position where it still exists. After deleting entry 5 of 5, 5 exceeds
        // the 4 left and entry 4 is selected; position 0 also goes to the last entry.
        list_->select(at && at <= entries() ? at : entries());
    }
}

void MailBrowseWindow::contextMenu(const QPoint& at) {
    // The separator takes no number, so "Обновить" is 5.
    switch (kit::popup("Добавить|Добавить копию текущей|Изменить|Удалить|-|Обновить", this, at)) {
    case 1:
        editChosen(Add, true);
        break;
    case 2:
        editChosen(Add, false);
        break;
    case 3:
        editChosen(Change, false);
        break;
    case 4:
        editChosen(Delete, false);
        break;
    case 5:
        fill();
        list_->refresh();
        break;
    default:
        break;
    }
}

} // namespace tq::modules::tax_accounts
