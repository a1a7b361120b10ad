/*
 * Lets the user search a folder by one of the fixed masks and delete the found files one at a
 * time. The list shows the queue of the search object directly, so each search or deletion is
 * followed by a refresh of the list and of the mask and total labels. The popup menu and the two
 * key shortcuts lead to the same removal, with or without a question.
 */
#include "regulators/cbr_reports/ui/sw_list_window.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace tq::modules::cbr_reports {

SWListWindow::SWListWindow(cSWList& s, QWidget* parent) : kit::Window("SW_List", parent), s_(s) {
    folder_ = new QLineEdit(qs(s_.SZPATH), this);
    add(folder_);
    QObject::connect(folder_, &QLineEdit::editingFinished, this,
                     [this] { s_.SZPATH = fromQs(folder_->text()); });
    masks_ = drop("Маска", s_.masks(), 0);
    mask_ = text("");
    total_ = text("");
    list_ = &list(s_.Q)
                 .column("NAME", "Name", "@s60", 120)
                 .column("DATE", "Date", "@d05.", 40)
                 .column("TIME", "Time", "@t4", 36)
                 .column("SIZE", "Size", "@n13", 48)
                 .column("SZFULLNAME", "FullName", "@s255", 240);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Item 1 asks first, item 2 does not, and 0 means that nothing was chosen.
        if (int n = kit::popup("Удалить с запросом\tDel|Удалить без запроса\t^Del", this,
                               list_->mapToGlobal(at)))
            remove(n == 1);
    });
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), list_);
    // Limited to the list, so Del in the folder box still edits the text.
    del->setContext(Qt::WidgetShortcut);
    QObject::connect(del, &QShortcut::activated, this, [this] { remove(true); });
    auto* ctrlDel = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), list_);
    ctrlDel->setContext(Qt::WidgetShortcut);
    QObject::connect(ctrlDel, &QShortcut::activated, this, [this] { remove(false); });
    button("Запрос", [this] { search(); });
    // The button has nothing to do: greyed, its tip says so.
    button(
        "Выполнить", [] {}, "Удаление выполняется из списка: Del или Ctrl+Del")
        ->setEnabled(false);
    button("Закрыть", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    shown();
}

void SWListWindow::shown() {
    mask_->setText(qs(s_.SZMASK));
    total_->setText(qs("Размер: " + std::to_string(s_.TOTAL)));
}

// The drop-down is filled from masks(), so its index is also the index of the mask; -1 means no
// choice. The folder is read again here in case the edit has not been finished.
void SWListWindow::search() {
    if (masks_->currentIndex() < 0)
        return;
    s_.SZPATH = fromQs(folder_->text());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    s_.mSearch(s_.masks()[static_cast<std::size_t>(masks_->currentIndex())]);
    QApplication::restoreOverrideCursor();
    list_->refresh();
    if (s_.Q.records())
        list_->select(1);
    shown();
}

void SWListWindow::remove(bool ask) {
    const std::size_t at = list_->current();
    if (s_.mDelete(at, ask) != 1)
        return;
    list_->refresh();
    // The deleted entry keeps its row, so the selection moves to the next one: with 5 rows,
    // deleting row 2 selects row 3, and deleting row 5 stays on 5.
    list_->select(at < s_.Q.records() ? at + 1 : at);
    shown();
}

} // namespace tq::modules::cbr_reports
