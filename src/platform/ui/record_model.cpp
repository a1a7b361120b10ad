/*
 * Presents a queue of records to Qt's views as a flat table or a tree, and turns field values into
 * the text, colours and fonts the views ask for. Binding resolves column labels to field indexes;
 * from then on a cell is found by its queue position, counted from 1, and its column. For a tree
 * the parent and child tables are worked out in one pass and kept until the next bind or refresh,
 * while the records are read from the queue at the moment of asking. The queue's owner must
 * therefore refresh the model after a change, or tables and queue fall out of step.
 */
#include "platform/ui/record_model.h"

#include "platform/picture.h"
#include "platform/ui/dialog_units.h"
#include "platform/text_trim.h"
#include "platform/ui/number_form.h"
#include "platform/ui/qt_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace tq::kit {

// Index 0 stands for "no such field": a column left at 0 shows empty text, and a level index of 0
// makes the model flat. Columns may be added before or after binding, since both places resolve
// their labels.
void RecordModel::bind(QueueAccess access, std::string levelField) {
    beginResetModel();
    q_ = std::move(access);
    levelField_ = std::move(levelField);
    levelIndex_ = levelField_.empty() || !q_.desc ? 0 : q_.desc->indexOf(levelField_);
    for (Column& c : cols_) {
        c.index = q_.desc ? q_.desc->indexOf(c.label) : 0;
        c.styleIndex = q_.desc && !c.styleField.empty() ? q_.desc->indexOf(c.styleField) : 0;
        if (c.picture.empty() && c.index)
            c.picture = q_.desc->at(c.index)->f->pic;
    }
    // Done inside the reset, so that a view asking again after endResetModel() finds the tree
    // tables matching the new queue.
    rebuildTree();
    endResetModel();
}

void RecordModel::setHeading(int column, std::string heading) {
    if (column < 0 || column >= static_cast<int>(cols_.size()))
        return;
    cols_[static_cast<std::size_t>(column)].heading = std::move(heading);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void RecordModel::addColumn(Column c) {
    c.index = q_.desc ? q_.desc->indexOf(c.label) : 0;
    c.styleIndex = q_.desc && !c.styleField.empty() ? q_.desc->indexOf(c.styleField) : 0;
    if (c.picture.empty() && c.index) {
        const FlatField* f = q_.desc->at(c.index);
        c.picture = f->f->pic;
    }
    // The new column's number is the size before the push. Qt has to be told of it before cols_
    // grows and again afterwards.
    int n = static_cast<int>(cols_.size());
    beginInsertColumns({}, n, n);
    cols_.push_back(std::move(c));
    endInsertColumns();
}

void RecordModel::setHeadingColours(QColor bg, QColor fg, int upTo) {
    headBg_ = bg;
    headFg_ = fg;
    headUpTo_ = upTo;
    // With no columns the last section would be -1, so nothing is announced; the stored colours
    // still serve columns added later.
    if (!cols_.empty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(cols_.size()) - 1);
}

void RecordModel::refresh() {
    beginResetModel();
    rebuildTree();
    endResetModel();
}

// A negative level comes back with its sign, which marks a collapsed branch; rebuildTree() takes
// the absolute value. In a flat list, or for a null record, the level is 1.
int RecordModel::levelOf(std::size_t pos) const {
    if (!levelIndex_)
        return 1;
    if (q_.level)
        return q_.level(pos);
    const void* r = q_.at(pos);
    return r ? std::atoi(q_.desc->get(r, levelIndex_).c_str()) : 1;
}

// A single pass from the top: a row's parent is the last row still open one depth higher. Levels
// 1, 2, 2, -1, 3 give parents 0, 1, 1, 0, 4: the last row asks for depth 3 while one branch is
// open, so it goes to depth 2 under row 4.
void RecordModel::rebuildTree() {
    parentOf_.clear();
    children_.clear();
    rowInParent_.clear();
    if (!levelIndex_ || !q_.count)
        return;
    std::size_t n = q_.count();
    // One slot more than there are rows: positions count from 1, and slot 0 is the top above the
    // first level.
    parentOf_.assign(n + 1, 0);
    rowInParent_.assign(n + 1, 0);
    children_.assign(n + 1, {});
    // The stack of open branches: position at each depth.
    std::vector<std::size_t> stack;
    for (std::size_t pos = 1; pos <= n; ++pos) {
        int depth = std::abs(levelOf(pos));
        if (depth < 1)
            depth = 1;
        if (static_cast<std::size_t>(depth) > stack.size() + 1)
            depth =
                static_cast<int>(stack.size()) + 1; // a jump of several levels hangs on the last
        // Closes the branches at this depth and deeper. What remains are the ancestors, the
        // nearest one last.
        stack.resize(static_cast<std::size_t>(depth - 1));
        std::size_t parent = stack.empty() ? 0 : stack.back();
        parentOf_[pos] = parent;
        // Taken before the push below, so a first child gets row 0.
        rowInParent_[pos] = static_cast<int>(children_[parent].size());
        children_[parent].push_back(pos);
        stack.push_back(pos);
    }
}

// A tree row is numbered within its parent and cannot give the queue position, so the position
// travels in internalId. A flat row gives it directly.
std::size_t RecordModel::positionOf(const QModelIndex& i) const {
    if (!i.isValid())
        return 0;
    if (isTree())
        return static_cast<std::size_t>(i.internalId());
    return static_cast<std::size_t>(i.row()) + 1;
}

QModelIndex RecordModel::indexOfPosition(std::size_t pos, int column) const {
    if (!q_.count || pos < 1 || pos > q_.count())
        return {};
    if (isTree()) {
        // The queue may have grown since the tables were built; a position they do not cover has
        // no index until refresh().
        if (pos >= rowInParent_.size())
            return {};
        return createIndex(rowInParent_[pos], column, static_cast<quintptr>(pos));
    }
    return createIndex(static_cast<int>(pos - 1), column, static_cast<quintptr>(pos));
}

int RecordModel::rowCount(const QModelIndex& parent) const {
    if (!q_.count || parent.column() > 0)
        return 0;
    if (isTree()) {
        std::size_t p = parent.isValid() ? positionOf(parent) : 0;
        return p < children_.size() ? static_cast<int>(children_[p].size()) : 0;
    }
    // Flat rows have no children. Answering the queue's count for them too would nest the list
    // inside each of its rows.
    return parent.isValid() ? 0 : static_cast<int>(q_.count());
}

int RecordModel::columnCount(const QModelIndex&) const {
    return static_cast<int>(cols_.size());
}

QModelIndex RecordModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= static_cast<int>(cols_.size()))
        return {};
    if (isTree()) {
        std::size_t p = parent.isValid() ? positionOf(parent) : 0;
        if (p >= children_.size() || row >= static_cast<int>(children_[p].size()))
            return {};
        return createIndex(row, column,
                           static_cast<quintptr>(children_[p][static_cast<std::size_t>(row)]));
    }
    if (parent.isValid() || !q_.count || static_cast<std::size_t>(row) >= q_.count())
        return {};
    return createIndex(row, column, static_cast<quintptr>(row + 1));
}

QModelIndex RecordModel::parent(const QModelIndex& child) const {
    if (!isTree() || !child.isValid())
        return {};
    std::size_t pos = positionOf(child);
    // Parent 0 is the top, which Qt expects as an invalid index.
    if (pos >= parentOf_.size() || parentOf_[pos] == 0)
        return {};
    return indexOfPosition(parentOf_[pos], 0);
}

// Works on columns already added, on each one with this label; an unknown label changes nothing.
void RecordModel::setCodes(std::string_view label,
                           std::vector<std::pair<std::string, std::string>> codes) {
    for (Column& c : cols_)
        if (c.label == label)
            c.codes = codes;
}

void RecordModel::setShown(std::string_view label,
                           std::function<std::string(std::string_view)> shown) {
    for (Column& c : cols_)
        if (c.label == label)
            c.shown = shown;
}

// The first of these that applies gives the text: a matching code, the `shown` function, the
// picture, the bare value. A code missing from the list goes on to the next step.
QString RecordModel::cellText(std::size_t pos, int column) const {
    if (column < 0 || column >= static_cast<int>(cols_.size()) || !q_.at)
        return {};
    const Column& c = cols_[static_cast<std::size_t>(column)];
    const void* r = q_.at(pos);
    if (!r || !c.index)
        return {};
    std::string v = q_.desc->get(r, c.index);
    if (!c.codes.empty()) {
        const std::string_view code = trim(v);
        for (const auto& [k, text] : c.codes)
            if (k == code)
                return qs(text);
    }
    if (c.shown)
        return qs(c.shown(v));
    // Two separators tell an unset date from a plain zero: "0.00" has one and is shown,
    // "0000-00-00" has two and is not.
    if (c.picture.empty()) {
        // A date and time never set ("0000.00.00 00:00:00") shows as nothing.
        if (v.find_first_not_of("0.-: T") == std::string::npos &&
            std::count(v.begin(), v.end(), '.') + std::count(v.begin(), v.end(), '-') >= 2)
            return {};
        return qs(v);
    }
    return qs(shownForm(c.picture, formatPicture(c.picture, v)));
}

const CellStyle* RecordModel::styleFor(std::size_t pos, int column) const {
    const void* r = q_.at(pos);
    if (!r)
        return nullptr;
    int number = 0;
    const Column& c = cols_[static_cast<std::size_t>(column)];
    if (c.styleIndex)
        number = std::atoi(q_.desc->get(r, c.styleIndex).c_str());
    // The cell's own style number wins; 0 means it has none, and the whole-row function decides. A
    // style defined under number 0 thus becomes the default for cells left without a number.
    if (!number && rowStyle_)
        number = rowStyle_(r, pos);
    auto it = styles_.find(number);
    return it == styles_.end() ? nullptr : &it->second;
}

QVariant RecordModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    std::size_t pos = positionOf(index);
    int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cellText(pos, col);
    case Qt::TextAlignmentRole:
        return pictureIsNumeric(cols_[static_cast<std::size_t>(col)].picture)
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // An invalid colour in a style means "not set"; the empty answer leaves the view its own
        // colour.
        if (const CellStyle* s = styleFor(pos, col); s && s->fg.isValid())
            return s->fg;
        return {};
    case Qt::BackgroundRole:
        if (const CellStyle* s = styleFor(pos, col); s && s->bg.isValid())
            return s->bg;
        return {};
    case Qt::FontRole:
        if (const CellStyle* s = styleFor(pos, col); s && (s->bold || s->italic)) {
            // Only what the style sets: the rest comes from the list's own font.
            QFont f;
            if (s->bold)
                f.setBold(true);
            if (s->italic)
                f.setItalic(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

QVariant RecordModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= static_cast<int>(cols_.size()))
        return QAbstractItemModel::headerData(section, o, role);
    switch (role) {
    case Qt::DisplayRole: {
        // A two-level heading ("Дата создания|День") shows its group over its column.
        QString heading = qs(cols_[static_cast<std::size_t>(section)].heading);
        heading.replace(QLatin1Char('|'), QLatin1Char('\n'));
        return heading;
    }
    case Qt::BackgroundRole:
        // headUpTo_ starts at 0, so headings keep the view's colours until setHeadingColours() is
        // called.
        if (section < headUpTo_ && headBg_.isValid())
            return headBg_;
        return {};
    case Qt::ForegroundRole:
        if (section < headUpTo_ && headFg_.isValid())
            return headFg_;
        return {};
    default:
        return {};
    }
}

static int columnHeadingWidth(const QWidget* view, std::string_view heading) {
    // The heading's text, the header's margins on both sides and room for a sort mark.
    // A two-level heading needs the wider of its two lines.
    int widest = 0;
    for (const QString& line : qs(heading).split(QLatin1Char('|')))
        widest = std::max(widest, QFontMetrics(view->font()).horizontalAdvance(line));
    return widest + 20;
}

std::vector<int> RecordModel::columnWidths(const QWidget* view) const {
    std::vector<int> out;
    for (const Column& c : cols_) {
        int px;
        if (c.width > 0) {
            px = dialogUnitsX(view, c.width);
        } else {
            // From the picture's width or the heading, whichever is wider.
            int chars = static_cast<int>(cp1251ToUtf16(c.heading).size()) + 2;
            const std::string& p = c.picture;
            int n = 0;
            // Reads the digits after "@" and the kind letter and stops at the first other
            // character: "@s200" gives 200.
            for (std::size_t k = 2; k < p.size() && p[k] >= '0' && p[k] <= '9'; ++k)
                n = n * 10 + (p[k] - '0');
            // In a date or time picture these digits are not a width, so fixed lengths replace
            // them: "@d6." counts as 10 characters, not 6.
            if (pictureKind(p) == 'd')
                n = 10;
            else if (pictureKind(p) == 't')
                n = 8;
            // The cap keeps a long text field from stretching the list: "@s200" gets 61
            // characters, not 201, unless its heading is longer.
            chars = std::max(chars, std::min(n, 60) + 1);
            px = QFontMetrics(view->font()).averageCharWidth() * chars;
        }
        // A column is never narrower than its heading: the operator reads every title whole.
        if (!c.heading.empty())
            px = std::max(px, columnHeadingWidth(view, c.heading));
        out.push_back(px);
    }
    return out;
}

} // namespace tq::kit
