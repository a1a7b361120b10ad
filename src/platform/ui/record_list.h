// Lists and trees that show a Queue<T> through its record descriptor.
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

#include "platform/queue.h"
#include "platform/record.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QTableView>
#include <QTreeView>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tq::kit {

// A cell or row style: text and background colours, normal and selected, and weight.
struct CellStyle {
    QColor fg{};
    QColor bg{};
    QColor selFg{};
    QColor selBg{};
    bool bold = false;
};

struct Column {
    std::string label;      // field label
    std::string heading;    // column heading (CP1251)
    std::string picture;    // display picture; empty = the field's own
    int width = 0;          // dialog units; 0 = from the picture
    std::string styleField; // field holding the cell's style number, if any
    int index = 0;          // resolved field index
    int styleIndex = 0;
};

// The type-erased view of a queue that the models read.
struct QueueAccess {
    const RecordDesc* desc = nullptr;
    std::function<std::size_t()> count;
    std::function<const void*(std::size_t)> at; // 1-based
    template <class T> static QueueAccess of(const Queue<T>& q) {
        QueueAccess a;
        a.desc = &descriptor<T>();
        a.count = [&q] { return q.records(); };
        a.at = [&q](std::size_t pos) -> const void* { return q.get(pos); };
        return a;
    }
};

// The model of both views: flat rows, or a tree from a level field (the level's absolute
// value is the depth from 1; a negative level marks a collapsed branch).
class RecordModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit RecordModel(QObject* parent = nullptr) : QAbstractItemModel(parent) {}

    void bind(QueueAccess access, std::string levelField = {});
    void addColumn(Column c);
    void defineStyle(int number, CellStyle s) { styles_[number] = s; }
    void setRowStyle(std::function<int(const void* rec, std::size_t pos)> f) {
        rowStyle_ = std::move(f);
    }
    // The list style of the window kit: heading colours for the first `upTo` columns.
    void setHeadingColours(QColor bg, QColor fg, int upTo = 255);
    void refresh();

    const std::vector<Column>& columns() const { return cols_; }
    const QueueAccess& access() const { return q_; }
    // 1-based queue position of an index, 0 for none; and back.
    std::size_t positionOf(const QModelIndex& i) const;
    QModelIndex indexOfPosition(std::size_t pos, int column = 0) const;
    // The shown text of a cell (what the operator reads).
    QString cellText(std::size_t pos, int column) const;
    bool isTree() const { return levelIndex_ > 0; }
    int levelOf(std::size_t pos) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    void rebuildTree();
    const CellStyle* styleFor(std::size_t pos, int column) const;

    QueueAccess q_;
    std::vector<Column> cols_;
    std::map<int, CellStyle> styles_;
    std::function<int(const void*, std::size_t)> rowStyle_;
    QColor headBg_, headFg_;
    int headUpTo_ = 0;
    std::string levelField_;
    int levelIndex_ = 0;
    // Tree: parent position of each row (0 = top), children of each position (0 = top).
    std::vector<std::size_t> parentOf_;
    std::vector<std::vector<std::size_t>> children_;
    std::vector<int> rowInParent_;
};

// The column-building part both views share.
template <class Self> class ColumnsOf {
public:
    Self& column(std::string label, std::string heading, std::string picture = {}, int width = 0,
                 std::string styleField = {}) {
        self().model()->addColumn(Column{std::move(label), std::move(heading), std::move(picture),
                                         width, std::move(styleField)});
        self().applyWidths();
        return self();
    }
    Self& defineStyle(int number, CellStyle s) {
        self().model()->defineStyle(number, s);
        return self();
    }
    // Style number of a whole row, from the record.
    template <class T, class F> Self& rowStyle(F f) {
        self().model()->setRowStyle(
            [f](const void* r, std::size_t) { return f(*static_cast<const T*>(r)); });
        return self();
    }
    Self& onChoose(std::function<void(std::size_t)> f) {
        self().choose_ = std::move(f);
        return self();
    }
    Self& onSelect(std::function<void(std::size_t)> f) {
        self().select_ = std::move(f);
        return self();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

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

class TreeView : public QTreeView, public ColumnsOf<TreeView> {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    // A tree over a queue whose `levelField` gives each row's depth (negative: collapsed).
    template <class T> TreeView& bind(const Queue<T>& q, std::string levelField) {
        model_->bind(QueueAccess::of(q), std::move(levelField));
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

// Pixels of a width in dialog units for a widget's font.
int dialogUnitsX(const QWidget* w, int units);
int dialogUnitsY(const QWidget* w, int units);

} // namespace tq::kit
