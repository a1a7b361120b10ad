/*
 * Shows an ED as a read-only table with one row per name and value of the model, in the model's
 * order. The buttons below end the window with a code: 1 for acceptance, 0 for a plain close.
 */
#include "ufebs/core/ui/ed_view_window.h"

#include "platform/ui/qt_text.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tq {

EdViewWindow::EdViewWindow(const EdViewModel& m, QWidget* parent) : kit::Window(m.title, parent) {
    moveOnWithEnter();
    table_ = new QTableWidget(static_cast<int>(m.rows.size()), 2, host());
    table_->setHorizontalHeaderLabels({qs("Поле"), qs("Значение")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < static_cast<int>(m.rows.size()); ++r) {
        table_->setItem(r, 0, new QTableWidgetItem(qs(m.rows[r].first)));
        table_->setItem(r, 1, new QTableWidgetItem(qs(m.rows[r].second)));
    }
    table_->resizeColumnToContents(0);
    endRows();
    v_->addWidget(table_, 1);
    // In any other mode accept_ stays null, so code that uses acceptButton() has to test it first.
    if (m.mode == 1 || m.mode == 2)
        accept_ = button(
            "Принять", [this] { closeWith(1); }, m.acceptHint);
    close_ = button("Закрыть", [this] { closeWith(0); });
    resize(720, 560);
}

} // namespace tq
