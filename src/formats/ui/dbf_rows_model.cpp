/*
 * Serves the browser's rows and structure to a Qt view without keeping a copy: each call reads
 * file_ at that moment. The owner therefore changes the file object first and then calls reset()
 * or rowChanged(), which only tell the view to ask again. Model columns count from 0 and structure
 * columns from 1, hence the + 1 in the lookups.
 */
#include "formats/ui/dbf_rows_model.h"

#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui/qt_text.h"

#include <QColor>

namespace tq {

namespace {

// "-12", "3.50", ".5": digits with at most one point and a leading minus.
bool plainNumber(std::string_view t) {
    // Only one minus, and only in front, is taken off; a second one fails in the loop below.
    if (!t.empty() && t.front() == '-')
        t.remove_prefix(1);
    bool digit = false, point = false;
    for (char ch : t) {
        if (ch >= '0' && ch <= '9')
            digit = true;
        else if (ch == '.' && !point)
            point = true;
        else
            return false;
    }
    // Without a digit, "", "-" and "." are not numbers; "1.2.3" has already failed at its second
    // point.
    return digit;
}

} // namespace

void DbfRowsModel::reset() {
    // Nothing stands between the two calls because the rows have already changed; the pair makes
    // views drop their indexes and read everything anew.
    beginResetModel();
    endResetModel();
}

void DbfRowsModel::rowChanged(std::size_t index) {
    int r = static_cast<int>(index);
    if (r < rowCount())
        emit dataChanged(this->index(r, 0), this->index(r, columnCount() - 1));
}

int DbfRowsModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(file_.rows().size());
}

int DbfRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(file_.structure().records());
}

QVariant DbfRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= file_.rows().size())
        return {};
    // get() yields null for a column the structure lacks, and the cell is then empty.
    const tqDBFStruct* c = file_.structure().get(static_cast<std::size_t>(index.column()) + 1);
    if (!c)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        std::string text = file_.cellText(file_.rows()[static_cast<std::size_t>(index.row())],
                                          index.column() + 1);
        // A number column shows its value through the column's picture (sign, groups,
        // decimals); what does not read as a number is shown as the file holds it.
        if (pictureIsNumeric(c->QFORMAT.view()) && plainNumber(text))
            text = std::string(trim(formatPicture(c->QFORMAT.view(), text)));
        return qs(text);
    }
    case Qt::TextAlignmentRole:
        return c->ALIGN.view().starts_with("R") ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DbfRowsModel::headerData(int section, Qt::Orientation o, int role) const {
    const tqDBFStruct* c = o == Qt::Horizontal && section >= 0
                               ? file_.structure().get(static_cast<std::size_t>(section) + 1)
                               : nullptr;
    // Row headings and unknown sections go to the base class, which numbers them from 1.
    if (!c)
        return QAbstractTableModel::headerData(section, o, role);
    switch (role) {
    case Qt::DisplayRole:
        return qs(c->NAME.view());
    // The headings of the common list style.
    case Qt::BackgroundRole:
        return QColor(240, 240, 240);
    case Qt::ForegroundRole:
        return QColor(0, 0, 0);
    default:
        return {};
    }
}

} // namespace tq
