/*
 * A read-only table with single-row selection that is refilled as a whole from rows of texts.
 * Texts pass through qs() on the way in and fromQs() on the way out, so callers work with
 * std::string only.
 */
#include "ufebs/incoming/ui/rnp_table.h"

#include "platform/ui/qt_text.h"

#include <QHeaderView>

namespace tq {

RnpTable::RnpTable(const std::vector<std::string>& headers, QWidget* parent)
    : QTableWidget(0, static_cast<int>(headers.size()), parent) {
    QStringList h;
    for (const std::string& s : headers)
        h << qs(s);
    setHorizontalHeaderLabels(h);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
}

// styles may be shorter than rows: missing entries count as 0, and values outside 1 to 3 are drawn
// plain too. Cells beyond the end of a short row are not touched and keep their earlier text, so
// rows should be as wide as the titles.
void RnpTable::fill(const std::vector<std::vector<std::string>>& rows,
                    const std::vector<int>& styles) {
    static const QColor colours[] = {Qt::black, QColor(0, 128, 0), Qt::red, Qt::blue};
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rowCount(); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        const int style =
            r < static_cast<int>(styles.size()) ? styles[static_cast<std::size_t>(r)] : 0;
        for (int c = 0; c < columnCount() && c < static_cast<int>(row.size()); ++c) {
            auto* it = new QTableWidgetItem(qs(row[static_cast<std::size_t>(c)]));
            if (style >= 1 && style <= 3) {
                QFont f = it->font();
                f.setWeight(QFont::Bold);
                it->setFont(f);
                it->setForeground(colours[style]);
            }
            // The table takes ownership of the item and deletes the one it replaces.
            setItem(r, c, it);
        }
    }
}

std::string RnpTable::cell(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    return it ? fromQs(it->text()) : std::string();
}

} // namespace tq
