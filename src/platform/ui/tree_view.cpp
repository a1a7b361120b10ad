/*
 * Shows records as a tree and deals with its callers in record positions counted from 1, with 0
 * for no current row. The model translates between positions and Qt indexes; row changes are
 * reported through select_, and a double click or Enter through choose_.
 */
#include "platform/ui/tree_view.h"

#include "platform/ui/fit_columns.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <vector>

namespace tq::kit {

TreeView::TreeView(QWidget* parent) : QTreeView(parent), model_(new RecordModel(this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    header()->setStretchLastSection(true);
    connect(this, &QAbstractItemView::doubleClicked, this, &TreeView::chosen);
    // Rows under a collapsed branch are not measured until it opens: their dates and accounts
    // are shown whole once it does.
    connect(this, &QTreeView::expanded, this, [this] { fitColumnsToContent(this); });
    // Must follow setModel, which gives the view a new selection model. It fires for changes made
    // by code too, so select() also reaches select_.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (select_)
                    select_(model_->positionOf(cur));
            });
}

void TreeView::applyWidths() {
    const std::vector<int> px = model_->columnWidths(this);
    for (std::size_t i = 0; i < px.size(); ++i)
        setColumnWidth(static_cast<int>(i), px[i]);
    fitColumnsToContent(this);
}

void TreeView::expandAsStored() {
    if (!model_->access().count)
        return;
    std::size_t n = model_->access().count();
    for (std::size_t pos = 1; pos <= n; ++pos) {
        QModelIndex i = model_->indexOfPosition(pos);
        // The sign of the stored level holds the state: 2 opens the branch, -2 or 0 closes it.
        // Rows without children are skipped.
        if (i.isValid() && model_->rowCount(i) > 0)
            setExpanded(i, model_->levelOf(pos) > 0);
    }
}

void TreeView::refresh() {
    // Kept as a position, not an index, because indexes may not survive the reload. If an earlier
    // record has gone, the same number now names a different record.
    std::size_t keep = current();
    model_->refresh();
    expandAsStored();
    fitColumnsToContent(this);
    if (keep)
        select(keep);
}

std::size_t TreeView::current() const {
    return model_->positionOf(currentIndex());
}

void TreeView::select(std::size_t pos) {
    QModelIndex i = model_->indexOfPosition(pos);
    if (!i.isValid())
        return;
    setCurrentIndex(i);
    scrollTo(i);
}

void TreeView::chosen(const QModelIndex& i) {
    if (choose_ && i.isValid())
        choose_(model_->positionOf(i));
}

void TreeView::keyPressEvent(QKeyEvent* e) {
    // Without a handler or a current row, Enter goes on to the normal tree handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && choose_ && current()) {
        choose_(current());
        return;
    }
    QTreeView::keyPressEvent(e);
}

} // namespace tq::kit
