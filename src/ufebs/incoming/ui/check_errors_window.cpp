/*
 * Shows the payments in QED1_CHECK as a table filled once, in the constructor. Afterwards the row
 * number is the only link from the table back to the check: the note and the payment view both use
 * it as an index. The check and the UFEBS object are captured by reference, so they have to
 * outlive the window, and the entries must keep their order while it is open. Accepting closes
 * with 1, leaving with 0.
 */
#include "ufebs/incoming/ui/check_errors_window.h"

#include "platform/decimal.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

namespace tq {

CheckErrorsWindow::CheckErrorsWindow(cUFEBC& u, RegisterCheck& check, QWidget* parent)
    : kit::Window(check.V2 ? "v2 Найденные ошибки" : "Найденные ошибки", parent) {
    moveOnWithEnter();
    text("Файл: " + std::to_string(check.HEAD.GFILEPOS.ID) + " " + check.HEAD.GFILEPOS.SZFN.str());
    // The error, then the payment as the register's list shows it; the whole row red bold.
    const QStringList heads = {qs("Ошибка\nКод"),     qs("Ошибка\nОписание"), qs("Тип"),
                               qs("EDRef\nEDNo"),     qs("EDRef\nEDDate"),    qs("EDRef\nEDAuthor"),
                               qs("№"),               qs("Дата"),             qs("Сумма"),
                               qs("Получатель"),      qs("Плательщик"),       qs("Назначение")};
    rows_ = new QTableWidget(static_cast<int>(check.QED1_CHECK.size()),
                             static_cast<int>(heads.size()), host());
    rows_->setHorizontalHeaderLabels(heads);
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->verticalHeader()->setVisible(false);
    const QColor red(Qt::red);
    for (int r = 0; r < rows_->rowCount(); ++r) {
        const tqCheckRow& c = check.QED1_CHECK[static_cast<std::size_t>(r)];
        const tqED1__& e = c.GED1;
        // One cell for each heading, in the same order. ED_TYPE 101 reads ED101, and a document
        // number of 0 gives an empty cell instead of a zero.
        const std::string cells[] = {std::to_string(c.RET),
                                     c.SZNOTE.str(),
                                     "ED" + std::to_string(e.ED_TYPE),
                                     std::to_string(e.EDNO),
                                     edDateText(e.EDDATE),
                                     e.EDAUTHOR.str(),
                                     e.ACCDOCNO ? std::to_string(e.ACCDOCNO) : std::string(),
                                     edDateText(e.ACCDOCDATE),
                                     formatScaled(e.SUM.v, 2),
                                     e.PAYEENAME.str(),
                                     e.PAYERNAME.str(),
                                     e.PURPOSE.str()};
        for (int col = 0; col < static_cast<int>(std::size(cells)); ++col) {
            auto* it = new QTableWidgetItem(qs(cells[col]));
            it->setForeground(red);
            // font() returns a copy, so the bold font has to be set on the item again.
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
            // The table takes ownership of the item.
            rows_->setItem(r, col, it);
        }
    }
    // Comes after the filling, because the widths are measured from the cells present.
    rows_->resizeColumnsToContents();
    endRows();
    v_->addWidget(rows_, 1);
    note_ = new QPlainTextEdit(host());
    note_->setReadOnly(true);
    v_->addWidget(note_);
    // Qt reports row -1 when no cell is current; the note then keeps its text.
    connect(rows_, &QTableWidget::currentCellChanged, this, [this, &check](int r, int, int, int) {
        if (r >= 0 && r < static_cast<int>(check.QED1_CHECK.size()))
            note_->setPlainText(qs(check.QED1_CHECK[static_cast<std::size_t>(r)].SZNOTE.view()));
    });
    // Enter or a double click shows the payment.
    auto view = [&u, &check](int r) {
        // currentRow() is -1 when nothing is in focus, so Enter on an empty table ends here.
        if (r < 0 || r >= static_cast<int>(check.QED1_CHECK.size()))
            return;
        const tqED1__& e = check.QED1_CHECK[static_cast<std::size_t>(r)].GED1;
        // An entry without a buffer has no message to open.
        if (e.SZBUFFER)
            edRegistry().view(u, e.SZBUFFER, 0);
    };
    // The lambda is copied into each connection, since it is local to the constructor; the
    // references inside it still point to the caller's objects.
    connect(rows_, &QTableWidget::cellDoubleClicked, this, [view](int r, int) { view(r); });
    // The widget context limits this Enter to the table itself having the focus.
    auto* enter =
        new QShortcut(QKeySequence(Qt::Key_Return), rows_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this, view] { view(rows_->currentRow()); });
    button("Файл:", [&check] { ui().shellOpen(check.HEAD.GFILEPOS.SZFN.view()); });
    button("Принять", [this] { closeWith(1); });
    button("Выход", [this] { closeWith(0); });
    resize(760, 480);
}

} // namespace tq
