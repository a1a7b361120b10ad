/*
 * Lists the rows of a PepdPick in a read-only table, where the user can look at a row or choose
 * one. A double click or Enter calls show and does not close the window; Ctrl+Enter and "Выбрать"
 * go through pickRow, which closes with 1 once the pick is accepted, while "Выход" closes with 0.
 * The table is filled once, in the constructor, and the window keeps only a reference to the
 * PepdPick, which therefore has to outlive it. PepdPick counts rows from 1 and the table from 0,
 * so each call across adds 1.
 */
#include "ufebs/incoming/ui/pepd_pick_window.h"

#include "platform/ui/qt_text.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/incoming/pepd_pick.h"

#include <QHeaderView>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tq {

namespace {
// The columns; the own-only form hides those marked (width 0).
struct Col {
    const char* head;
    bool compactHidden;
};
// The position here is the column number: the texts in cells[] below stand in the same order, one
// per entry, so a new column needs a line in both places.
constexpr Col kCols[] = {{"ED_Type", false},
                         {"EDNo", false},
                         {"EDDate", false},
                         {"EDAuthor", false},
                         {"CreatTime", true},
                         {"EDReceiver", true},
                         {"EDQuantity", false},
                         {"Sum", false},
                         {"SigValue", true},
                         {"", true}, // the marker column, never shown
                         {"InitialPacketED\nEDNo", true},
                         {"InitialPacketED\nEDDate", true},
                         {"InitialPacketED\nEDAuthor", true},
                         {"SystemCode\nCode", false},
                         {"SystemCode\nОписание", false},
                         {"XMLNS", true},
                         {"Ответ МЦИ\nCtrlCode", false},
                         {"Ответ МЦИ\nCtrlTime", false},
                         {"Ответ МЦИ\nAnnotation", false},
                         {"Ответ МЦИ\nErrorDiagnostic", false},
                         {"Файл\nID", false},
                         {"Файл\nPos1", false},
                         {"Файл\nPos2", false},
                         {"Файл\nИмя", false}};
} // namespace

PepdPickWindow::PepdPickWindow(PepdPick& p, QWidget* parent)
    : kit::Window("Выбор PEPD", parent), p_(p) {
    moveOnWithEnter();
    const int n = static_cast<int>(std::size(kCols));
    rows_ = new QTableWidget(0, n, host());
    QStringList h;
    for (const Col& c : kCols)
        h << qs(c.head);
    rows_->setHorizontalHeaderLabels(h);
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->verticalHeader()->setVisible(false);
    // A column without a title is hidden in both forms; one marked compactHidden, such as XMLNS,
    // only when ownOnly is set. Hidden columns are still filled, so column numbers are the same in
    // both forms.
    for (int c = 0; c < n; ++c)
        if (kCols[c].head[0] == 0 || (p.ownOnly && kCols[c].compactHidden))
            rows_->setColumnHidden(c, true);
    rows_->setRowCount(static_cast<int>(p.rows.size()));
    for (int i = 0; i < static_cast<int>(p.rows.size()); ++i) {
        const gPacket& r = p.rows[static_cast<std::size_t>(i)];
        const std::string cells[] = {
            r.ED_TYPE.str(),
            std::to_string(r.EDNO),
            edDateText(r.EDDATE),
            r.EDAUTHOR.str(),
            edTimeText(r.EDCREATIONTIME),
            r.EDRECEIVER.str(),
            std::to_string(r.EDQUANTITY),
            r.SUM.text(),
            r.SIGVALUE.str(),
            "",
            r.GINITIALPACKETED.EDNO ? std::to_string(r.GINITIALPACKETED.EDNO) : std::string(),
            edDateText(r.GINITIALPACKETED.EDDATE),
            r.GINITIALPACKETED.EDAUTHOR.str(),
            r.SYSTEMCODE.str(),
            r.SZSYSTEMCODE.str(),
            r.XMLNS.str(),
            r.CTRLCODE.str(),
            edTimeText(r.CTRLTIME),
            r.ANNOTATION.str(),
            r.ERRORDIAGNOSTIC.str(),
            std::to_string(r.GFILEPOS.ID),
            std::to_string(r.GFILEPOS.POS1),
            std::to_string(r.GFILEPOS.POS2),
            r.GFILEPOS.SZFN.str()};
        for (int c = 0; c < n; ++c)
            rows_->setItem(i, c, new QTableWidgetItem(qs(cells[c])));
    }
    // selected is 1-based with 0 for no choice: 3 selects table row 2, and 0 selects nothing.
    if (p.selected)
        rows_->selectRow(static_cast<int>(p.selected) - 1);
    v_->addWidget(rows_, 1);
    connect(rows_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { p_.show(r + 1); });
    // WidgetShortcut limits the key to the moments when the table itself has the focus, so Enter
    // on a button does not open a row.
    auto* enter =
        new QShortcut(QKeySequence(Qt::Key_Return), rows_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { p_.show(rows_->currentRow() + 1); });
    auto* ctrlEnter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), rows_, nullptr,
                                    nullptr, Qt::WidgetShortcut);
    connect(ctrlEnter, &QShortcut::activated, this, [this] { pickRow(rows_->currentRow()); });
    button("Выбрать", [this] { pickRow(rows_->currentRow()); });
    button("Выход", [this] { closeWith(0); });
    resize(900, 480);
}

// currentRow() is -1 when nothing is current, so the row is checked before the cast to an unsigned
// index. Any answer of pick other than 1 keeps the window open for another choice.
void PepdPickWindow::pickRow(int row) {
    if (row >= 0 && p_.pick(static_cast<std::size_t>(row) + 1) == 1)
        closeWith(1);
}

} // namespace tq
