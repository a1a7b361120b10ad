#include "ufebs/incoming/ui/ed_of_day_pick_window.h"

#include "platform/picture.h"
#include "platform/ui/qt_text.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/incoming/ed_of_day_pick.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tq {

EdOfDayPickWindow::EdOfDayPickWindow(EdOfDayPick& p, QWidget* parent)
    : kit::Window("Выбор ED", parent), p_(p) {
    moveOnWithEnter();
    auto* row = new QWidget(host());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(qs("День:"), row));
    date_ = new QLineEdit(row);
    date_->setMaximumWidth(120);
    date_->setText(qs(p.DAY ? formatPicture("@d06.", std::to_string(p.DAY)) : std::string()));
    h->addWidget(date_);
    weekday_ = new QLabel(qs(p.weekday), row);
    h->addWidget(weekday_, 1);
    v_->addWidget(row);
    connect(date_, &QLineEdit::editingFinished, this, [this] {
        p_.DAY = static_cast<int32_t>(
            std::atol(deformatPicture("@d06.", fromQs(date_->text())).c_str()));
        p_.dateChanged();
        weekday_->setText(qs(p_.weekday));
    });
    rows_ = new QTableWidget(0, 4, host());
    rows_->setHorizontalHeaderLabels({qs("EDNo"), qs("EDDate"), qs("EDAuthor"), qs("Тип")});
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->verticalHeader()->setVisible(false);
    rows_->horizontalHeader()->setStretchLastSection(true);
    v_->addWidget(rows_, 1);
    connect(rows_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { p_.show(r + 1); });
    auto* enter =
        new QShortcut(QKeySequence(Qt::Key_Return), rows_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { p_.show(rows_->currentRow() + 1); });
    auto* ctrlEnter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), rows_, nullptr,
                                    nullptr, Qt::WidgetShortcut);
    connect(ctrlEnter, &QShortcut::activated, this, [this] { pickRow(rows_->currentRow()); });
    button("Запрос", [this] { query(); });
    button("Выбрать", [this] { pickRow(rows_->currentRow()); });
    button("Выход", [this] { closeWith(0); });
    showRows();
    resize(520, 480);
}

void EdOfDayPickWindow::showRows() {
    rows_->setRowCount(static_cast<int>(p_.rows.size()));
    for (int i = 0; i < static_cast<int>(p_.rows.size()); ++i) {
        const tqEDDay& r = p_.rows[static_cast<std::size_t>(i)];
        const std::string cells[] = {std::to_string(r.EDNO), edDateText(r.EDDATE), r.EDAUTHOR.str(),
                                     r.SZTYPE.str()};
        for (int c = 0; c < 4; ++c)
            rows_->setItem(i, c, new QTableWidgetItem(qs(cells[c])));
    }
    rows_->clearSelection();
    if (p_.selected)
        rows_->selectRow(static_cast<int>(p_.selected) - 1);
}

void EdOfDayPickWindow::query() {
    p_.DAY =
        static_cast<int32_t>(std::atol(deformatPicture("@d06.", fromQs(date_->text())).c_str()));
    p_.dateChanged();
    weekday_->setText(qs(p_.weekday));
    p_.fill();
    showRows();
}

void EdOfDayPickWindow::pickRow(int row) {
    if (row >= 0 && p_.pick(static_cast<std::size_t>(row) + 1) == 1)
        closeWith(1);
}

} // namespace tq
