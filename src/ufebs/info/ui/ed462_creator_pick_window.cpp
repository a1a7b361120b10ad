/*
 * Shows the choices as a two-column table and leads the button, Enter, a double click and the
 * row's menu into pick(), which records the row and closes with 1. "Отмена" closes with 0 and
 * leaves chosen() at -1. Rows are added in the order of the vector and are not sorted, so the row
 * number is also the index into the caller's choices.
 */
#include "ufebs/info/ui/ed462_creator_pick_window.h"

#include "platform/ui/keyboard.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_text.h"

#include <QHeaderView>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tq {

Ed462CreatorPickWindow::Ed462CreatorPickWindow(
    const std::vector<std::pair<std::string, std::string>>& choices, QWidget* parent)
    : kit::Window("Составители", parent) {
    moveOnWithEnter();
    list_ = new QTableWidget(static_cast<int>(choices.size()), 2, host());
    list_->setHorizontalHeaderLabels({qs("Должность"), qs("ФИО")});
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->verticalHeader()->setVisible(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
        const auto& c = choices[static_cast<std::size_t>(i)];
        list_->setItem(i, 0, new QTableWidgetItem(qs(c.first)));
        list_->setItem(i, 1, new QTableWidgetItem(qs(c.second)));
    }
    list_->resizeColumnToContents(0);
    // The first row is made current so that Enter works at once; without rows currentRow() is -1,
    // which pick() ignores.
    if (!choices.empty())
        list_->setCurrentCell(0, 0);
    endRows();
    v_->addWidget(list_, 1);
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { pick(r); });
    // The widget context limits the shortcut to the focused table, so Enter on a button is left
    // alone.
    auto* enter =
        new QShortcut(QKeySequence(Qt::Key_Return), list_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { pick(list_->currentRow()); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // rowAt() gives -1 below the last row, and no menu opens there.
        const int r = list_->rowAt(at.y());
        if (r >= 0 && kit::popup("Выбрать", this, list_->viewport()->mapToGlobal(at)) == 1)
            pick(r);
    });
    button("Выбрать", [this] { pick(list_->currentRow()); });
    button("Отмена", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(560, 320);
}

void Ed462CreatorPickWindow::pick(int row) {
    if (row < 0 || row >= list_->rowCount())
        return;
    chosen_ = row;
    closeWith(1);
}

} // namespace tq
