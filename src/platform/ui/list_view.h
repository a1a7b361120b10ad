// A list that shows a Queue<T> through its record descriptor (TreeView is its tree twin).
//
//   tq::kit::ListView* list = w.list(qLog);            // or new ListView(parent) + bind(q)
//   list->column("DATE", "Дата", "@d6.", 44)
//        .column("TIME", "Время", "@t4", 36)
//        .column("SZSTR", "Сообщение", "@s200", 300, "LSTYLE3");  // last: style field
//   list->defineStyle(2, {Qt::red});
//   list->onChoose([&](std::size_t pos) { ... });   // double click or Enter on a row
//
// Columns name their field by label; the value is shown through the column's picture (the
// field's own picture when none is given). A column may take its cell style from a field of
// the record holding a style number, and the whole row from `rowStyle`. Widths are in dialog
// units (a quarter of the average character width) as the window tables give them.
// The queue stays the caller's: after changing it, call refresh().
#pragma once

#include "platform/ui/columns_of.h"
#include "platform/ui/record_model.h"

#include <QTableView>

#include <cstddef>
#include <functional>

namespace tq::kit {

class ListView : public QTableView, public ColumnsOf<ListView> {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    template <class T> ListView& bind(const Queue<T>& q) {
        model_->bind(QueueAccess::of(q));
        return *this;
    }
    RecordModel* model() const { return model_; }
    void refresh();
    // 1-based position of the current row, 0 when none.
    std::size_t current() const;
    void select(std::size_t pos);
    void applyWidths();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class ColumnsOf<ListView>;
    void chosen(const QModelIndex& i);
    RecordModel* model_;
    std::function<void(std::size_t)> choose_, select_;
};

} // namespace tq::kit
