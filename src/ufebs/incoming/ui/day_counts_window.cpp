/*
 * Copies the day's counts by type from PQLISTED into a read-only table, once, while the window is
 * built. The window keeps no reference to the UFEBS object, so later changes of the counts do not
 * appear until it is opened again.
 */
#include "ufebs/incoming/ui/day_counts_window.h"

#include "platform/ui/qt_text.h"
#include "ufebs/core/ufebs.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tq {

DayCountsWindow::DayCountsWindow(cUFEBC& u, QWidget* parent)
    : kit::Window("Количество ED дня", parent) {
    moveOnWithEnter();
    rows_ = new QTableWidget(0, 4, host());
    rows_->setHorizontalHeaderLabels({qs("Тип"), qs("Описание"), qs("Кол-во"), qs("Пропущен")});
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->verticalHeader()->setVisible(false);
    rows_->horizontalHeader()->setStretchLastSection(true);
    {
        // Covers both the row count and the walk, so they are read under one lock; the block ends
        // before the rest of the window is built.
        std::lock_guard<std::recursive_mutex> g(u.ownerLock());
        int r = 0;
        // The rows have to exist before setItem() can place cells in them.
        rows_->setRowCount(static_cast<int>(u.PQLISTED->records()));
        for (const tqListED& l : *u.PQLISTED) {
            rows_->setItem(r, 0, new QTableWidgetItem(qs(l.SZED.view())));
            rows_->setItem(r, 1, new QTableWidgetItem(qs(l.SZDESC.view())));
            rows_->setItem(r, 2, new QTableWidgetItem(QString::number(l.COUNT)));
            rows_->setItem(r, 3, new QTableWidgetItem(QString::number(l.ISSKIPPED)));
            ++r;
        }
    }
    v_->addWidget(rows_, 1);
    button("Выход", [this] { closeWith(0); });
    resize(560, 480);
}

} // namespace tq
