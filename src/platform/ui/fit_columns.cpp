#include "platform/ui/fit_columns.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace tq::kit {

QHeaderView* columnHeaderOf(QAbstractItemView* view) {
    if (auto* t = qobject_cast<QTableView*>(view))
        return t->horizontalHeader();
    if (auto* t = qobject_cast<QTreeView*>(view))
        return t->header();
    return nullptr;
}

namespace {

class FitOnPolish : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        // Polished once, just before the window first shows: its lists hold their first rows.
        if (e->type() == QEvent::Polish && o == parent())
            for (QAbstractItemView* v : static_cast<QWidget*>(o)->findChildren<QAbstractItemView*>())
                fitColumnsToContent(v);
        return false;
    }
};

} // namespace

bool columnLeftAlone(const QHeaderView* header, int column) {
    if (header->isSectionHidden(column) || header->sectionSize(column) <= 0)
        return true;
    if (column == header->count() - 1 && header->stretchLastSection())
        return true;
    const QHeaderView::ResizeMode mode = header->sectionResizeMode(column);
    return mode == QHeaderView::Stretch || mode == QHeaderView::ResizeToContents;
}

void fitColumnsToContent(QAbstractItemView* view) {
    QHeaderView* header = view ? columnHeaderOf(view) : nullptr;
    if (!header || !view->model())
        return;
    for (int c = 0; c < header->count(); ++c) {
        if (columnLeftAlone(header, c))
            continue;
        const int heading = header->isHidden() ? 0 : header->sectionSizeHint(c);
        const int want = std::max(heading, std::min(view->sizeHintForColumn(c), kFitColumnLimit));
        if (want > header->sectionSize(c))
            header->resizeSection(c, want);
    }
}

void fitListsOnOpen(QWidget* window) {
    if (window)
        window->installEventFilter(new FitOnPolish(window));
}

} // namespace tq::kit
