/*
 * Shows records as a table of whole rows, one selected at a time, and reports moves and choices to
 * the callbacks select_ and choose_ by position. Positions come from the RecordModel it creates,
 * and 0 is treated as no current row.
 */
#include "platform/ui/list_view.h"

#include "platform/ui/fit_columns.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <vector>

namespace tq::kit {

ListView::ListView(QWidget* parent) : QTableView(parent), model_(new RecordModel(this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsMovable(false);
    setWordWrap(false);
    connect(this, &QAbstractItemView::doubleClicked, this, &ListView::chosen);
    // setModel creates the selection model, so this must follow it; setting another model later
    // would lose the connection.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (select_)
                    select_(model_->positionOf(cur));
            });
}

void ListView::applyWidths() {
    const std::vector<int> px = model_->columnWidths(this);
    for (std::size_t i = 0; i < px.size(); ++i)
        setColumnWidth(static_cast<int>(i), px[i]);
    fitColumnsToContent(this);
}

void ListView::refresh() {
    // Read before the model refreshes, which may drop the current row. The position is kept, not
    // the record: at 7 with 5 rows left, row 5 becomes current.
    std::size_t keep = current();
    model_->refresh();
    fitColumnsToContent(this);
    if (keep)
        select(std::min<std::size_t>(keep, model_->access().count ? model_->access().count() : 0));
}

std::size_t ListView::current() const {
    return model_->positionOf(currentIndex());
}

void ListView::select(std::size_t pos) {
    QModelIndex i = model_->indexOfPosition(pos);
    if (!i.isValid())
        return;
    setCurrentIndex(i);
    scrollTo(i);
}

void ListView::chosen(const QModelIndex& i) {
    if (choose_ && i.isValid())
        choose_(model_->positionOf(i));
}

void ListView::keyPressEvent(QKeyEvent* e) {
    // Without a callback or a current row, Enter keeps the table's usual handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && choose_ && current()) {
        choose_(current());
        return;
    }
    QTableView::keyPressEvent(e);
}

} // namespace tq::kit
