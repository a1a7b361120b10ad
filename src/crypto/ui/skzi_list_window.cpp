/*
 * Runs a table's list window through four callbacks, so nothing here knows the record type.
 * start() must be called once the list exists: it binds the callbacks, builds the buttons and
 * keys, loads the rows and sets the first highlight. From then on buttons, keys and the list's
 * choose event all end in choose() or update(), which read the highlighted row and turn it into an
 * ID through idAt. Row positions are 1-based, and 0 means that no row is highlighted.
 */
#include "crypto/ui/skzi_list_window.h"

#include <QPushButton>
#include <QShortcut>

namespace tq {

SkziListWindow::SkziListWindow(std::string_view title, bool select, QWidget* parent)
    : kit::Window(title, parent), select_(select) {
    moveOnWithEnter();
    refresh_ = new QPushButton(qs("Обновить"), this);
    refresh_->setAutoDefault(false);
    add(refresh_);
    connect(refresh_, &QPushButton::clicked, this, [this] { reload(); });
}

// Fills list_, table_ and the button pointers that the other methods dereference, so none of them
// may run before it.
void SkziListWindow::start(kit::ListView& list, Table table, int32_t id) {
    list_ = &list;
    table_ = std::move(table);
    choose_ = button("Выбрать", [this] { choose(); });
    insert_ = button("Вставить", [this] { update(1); });
    change_ = button("Изменить", [this] { update(2); });
    delete_ = button("Удалить", [this] { update(3); });
    button("Выход", [this] { closeWith(0); });
    for (QPushButton* b : {choose_, insert_, change_, delete_})
        b->setAutoDefault(false);

    // The list's keys press the buttons.
    list_->onChoose([this](std::size_t) {
        if (select_)
            choose();
        else
            update(2);
    });
    // WidgetShortcut limits each key to the moments when the list itself has focus, so Delete
    // pressed in another control does not reach update(3).
    auto key = [this](QKeySequence k, std::function<void()> fn) {
        auto* s = new QShortcut(k, list_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, std::move(fn));
    };
    key(QKeySequence(Qt::Key_Delete), [this] { update(3); });
    key(QKeySequence(Qt::Key_Insert), [this] { update(1); });
    key(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), [this] { update(1); });

    table_.load();
    list_->refresh();
    setButtons();
    choose_->setVisible(select_);
    choose_->setEnabled(select_);
    if (select_) {
        // An ID that is 0 or no longer listed matches no row, and this loop then leaves the
        // highlight alone.
        for (std::size_t pos = 1; pos <= table_.rows(); ++pos)
            if (id != 0 && table_.idAt(pos) == id) {
                list_->select(pos);
                break;
            }
    } else if (table_.rows() > 0) {
        list_->select(1);
    }
    kit::setListStyle(this, 10);
    list_->setFocus();
}

// The enabled state of "Изменить" is also the guard that update() tests, so this has to follow
// each change of the row count.
void SkziListWindow::setButtons() {
    bool any = table_.rows() > 0;
    change_->setEnabled(any);
    delete_->setEnabled(any);
    // A button that cannot act says why.
    change_->setToolTip(qs(any ? "" : "Список пуст: изменять нечего"));
    delete_->setToolTip(qs(any ? "" : "Список пуст: удалять нечего"));
}

void SkziListWindow::reload() {
    if (table_.rows() > 0)
        list_->select(1);
    table_.load();
    list_->refresh();
    if (table_.rows() > 0)
        list_->select(1);
    setButtons();
}

void SkziListWindow::choose() {
    if (!select_ || !choose_->isEnabled())
        return;
    std::size_t pos = list_->current();
    if (pos == 0)
        return;
    // Stored before the window closes, because the caller reads result() after run() returns.
    result_ = table_.idAt(pos);
    closeWith(1);
}

void SkziListWindow::update(int32_t action) {
    if ((action == 2 || action == 3) && !change_->isEnabled()) {
        list_->setFocus();
        return;
    }
    std::size_t pos = list_->current();
    if (pos == 0 && action != 1) {
        message("Ошибка чтения записи",
                "Запись в списке не выбрана.||Подробности: Error to get records|Update routine",
                Icon::Error, BtnOk, BtnOk);
        return;
    }
    // An insert also passes on the highlighted row's ID, and 0 only when no row is highlighted.
    int32_t id = pos ? table_.idAt(pos) : 0;
    if (table_.edit(id, action) != 0) {
        table_.load();
        list_->refresh();
        setButtons();
        std::size_t n = table_.rows();
        if (action == 1 && n > 0) {
            list_->select(n);
        } else if (action == 3) {
            // Highlights the first row with an ID below the deleted one: with 9, 7, 4 listed,
            // deleting 7 leaves 9, 4 and selects row 2. If no ID is lower, nothing is selected
            // here.
            for (std::size_t p = 1; p <= n; ++p)
                if (table_.idAt(p) < id) {
                    list_->select(p);
                    break;
                }
        }
        list_->viewport()->update();
    }
    if (action == 1 || action == 3)
        setButtons();
    list_->setFocus();
}

} // namespace tq
