#include "ufebs/incoming/ui/check_errors_window.h"

#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tq {

CheckErrorsWindow::CheckErrorsWindow(cUFEBC& u, RegisterCheck& check, QWidget* parent)
    : kit::Window(check.V2 ? "v2 Найденные ошибки" : "Найденные ошибки", parent) {
    moveOnWithEnter();
    text("Файл: " + std::to_string(check.HEAD.GFILEPOS.ID) + " " + check.HEAD.GFILEPOS.SZFN.str());
    rows_ = new QTableWidget(static_cast<int>(check.QED1_CHECK.size()), 5, host());
    rows_->setHorizontalHeaderLabels(
        {qs("Ошибка\nКод"), qs("Ошибка\nОписание"), qs("Тип"), qs("EDNo"), qs("Сумма")});
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->verticalHeader()->setVisible(false);
    const QColor red(Qt::red);
    for (int r = 0; r < rows_->rowCount(); ++r) {
        const tqCheckRow& c = check.QED1_CHECK[static_cast<std::size_t>(r)];
        auto* code = new QTableWidgetItem(QString::number(c.RET));
        auto* note = new QTableWidgetItem(qs(c.SZNOTE.view()));
        for (auto* it : {code, note}) {
            it->setForeground(red);
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
        }
        rows_->setItem(r, 0, code);
        rows_->setItem(r, 1, note);
        rows_->setItem(r, 2, new QTableWidgetItem(qs("ED" + std::to_string(c.GED1.ED_TYPE))));
        rows_->setItem(r, 3, new QTableWidgetItem(QString::number(c.GED1.EDNO)));
        rows_->setItem(r, 4, new QTableWidgetItem(QString::number(c.GED1.SUM.v / 100.0, 'f', 2)));
    }
    endRows();
    v_->addWidget(rows_, 1);
    note_ = new QPlainTextEdit(host());
    note_->setReadOnly(true);
    v_->addWidget(note_);
    connect(rows_, &QTableWidget::currentCellChanged, this, [this, &check](int r, int, int, int) {
        if (r >= 0 && r < static_cast<int>(check.QED1_CHECK.size()))
            note_->setPlainText(qs(check.QED1_CHECK[static_cast<std::size_t>(r)].SZNOTE.view()));
    });
    // Enter or a double click shows the payment.
    auto view = [&u, &check](int r) {
        if (r < 0 || r >= static_cast<int>(check.QED1_CHECK.size()))
            return;
        const tqED1__& e = check.QED1_CHECK[static_cast<std::size_t>(r)].GED1;
        if (e.SZBUFFER)
            edRegistry().view(u, e.SZBUFFER, 0);
    };
    connect(rows_, &QTableWidget::cellDoubleClicked, this, [view](int r, int) { view(r); });
    auto* enter =
        new QShortcut(QKeySequence(Qt::Key_Return), rows_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this, view] { view(rows_->currentRow()); });
    button("Файл:", [&check] { ui().shellOpen(check.HEAD.GFILEPOS.SZFN.view()); });
    button("Принять", [this] { closeWith(1); });
    button("Выход", [this] { closeWith(0); });
    resize(760, 480);
}

} // namespace tq
