// A tree that shows a Queue<T> through its record descriptor: a level field of each record
// gives its depth (its absolute value, from 1; negative for a collapsed branch). Columns are
// built as those of ListView.
#pragma once

#include "platform/ui/columns_of.h"
#include "platform/ui/record_model.h"

#include <QTreeView>

#include <cstddef>
#include <functional>
#include <string>

namespace tq::kit {

class TreeView : public QTreeView, public ColumnsOf<TreeView> {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    // A tree over a queue whose `levelField` gives each row's depth (negative: collapsed).
    template <class T> TreeView& bind(const Queue<T>& q, std::string levelField) {
        return bind(QueueAccess::of(q), std::move(levelField));
    }
    // The same over rows that are made when read (an access of its own).
    TreeView& bind(QueueAccess access, std::string levelField) {
        model_->bind(std::move(access), std::move(levelField));
        expandAsStored();
        return *this;
    }
    RecordModel* model() const { return model_; }
    void refresh();
    std::size_t current() const;
    void select(std::size_t pos);
    void applyWidths();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class ColumnsOf<TreeView>;
    void expandAsStored();
    void chosen(const QModelIndex& i);
    RecordModel* model_;
    std::function<void(std::size_t)> choose_, select_;
};

} // namespace tq::kit
