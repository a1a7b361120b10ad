// The model behind the kit's lists and trees: a Queue<T> seen through its record descriptor,
// with the columns, pictures and cell styles the window gives it. Small value types that
// describe it (styles, columns, the type-erased queue) live beside it.
#pragma once

#include "platform/queue.h"
#include "platform/record.h"

#include <QAbstractItemModel>
#include <QColor>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QWidget;

namespace tq::kit {

// A cell or row style: text and background colours, normal and selected, weight and slant.
struct CellStyle {
    QColor fg{};
    QColor bg{};
    QColor selFg{};
    QColor selBg{};
    bool bold = false;
    bool italic = false;
};

struct Column {
    std::string label;      // field label
    std::string heading;    // column heading (CP1251)
    std::string picture;    // display picture; empty = the field's own
    int width = 0;          // dialog units; 0 = from the picture
    std::string styleField; // field holding the cell's style number, if any
    int index = 0;          // resolved field index
    int styleIndex = 0;
    // Codes shown by their texts (CP1251), as a code list gives them; others as they are.
    std::vector<std::pair<std::string, std::string>> codes;
    // The field's text as the column shows it, where no picture says it (empty: the picture).
    std::function<std::string(std::string_view)> shown;
};

// The type-erased view of a queue that the models read.
struct QueueAccess {
    const RecordDesc* desc = nullptr;
    std::function<std::size_t()> count;
    std::function<const void*(std::size_t)> at; // 1-based
    // A tree's level of a row without reading the whole row (empty: read from the row).
    std::function<int(std::size_t)> level;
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
    // A new heading for a column already added ("Group|Column" as when made; a total shown
    // over its column).
    void setHeading(int column, std::string heading);
    // The column of field `label` shows each code of `codes` by its text.
    void setCodes(std::string_view label, std::vector<std::pair<std::string, std::string>> codes);
    void setShown(std::string_view label, std::function<std::string(std::string_view)> shown);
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
    // The pixel width of each column in the view's font: the column's own width in dialog
    // units, else the wider of its picture and its heading.
    std::vector<int> columnWidths(const QWidget* view) const;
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

} // namespace tq::kit
