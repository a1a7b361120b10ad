/*
 * Shows one register with the processing centre's answer and a sortable table of its payments. The
 * payments live in the RnpView, and table row i stands for QED[i]; sorting reorders QED itself, so
 * refresh() has to follow each sort or openRow would open a different payment from the one shown.
 * The header texts and the counts are set once in the constructor, as sorting does not change
 * them. Both the cUFEBC and the RnpView are held by reference and must outlive the window.
 */
#include "ufebs/incoming/ui/rnp_view_window.h"

#include "platform/decimal.h"
#include "platform/ui/qt_text.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/rnp_view.h"
#include "ufebs/incoming/ui/rnp_table.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace tq {

RnpViewWindow::RnpViewWindow(cUFEBC& u, RnpView& view, QWidget* parent)
    : kit::Window("РНП - Реестр направленный платежей", parent), u_(u), view_(view) {
    moveOnWithEnter();
    const gPacket& p = view.REG.PACKET;
    char code[16];
    // The code is padded to four digits: "15" shows as 0015, and an empty or non-numeric code as
    // 0000.
    std::snprintf(code, sizeof code, "%04d", std::atoi(p.CTRLCODE.str().c_str()));
    text("Реестр " + std::to_string(p.EDNO) + " " + edDateText(p.EDDATE) + " " + p.EDAUTHOR.str());
    text("Ответ МЦИ: " + std::string(code) + " " + edTimeText(p.CTRLTIME) + " " +
         p.ANNOTATION.str());
    endRows();
    auto* tabs = new QTabWidget(host());
    auto* page = new QWidget(tabs);
    auto* v = new QVBoxLayout(page);
    // Each pair sets the packet's own figure before the slash against the view's COUNT or SUM
    // after it, so a register whose payments do not add up can be seen. view.SUM is an integer
    // with two implied decimals.
    auto* counts = new QLabel(qs("Кол-во: " + std::to_string(p.EDQUANTITY) + " / " +
                                 std::to_string(view.COUNT) + "   Сумма: " + p.SUM.text() + " / " +
                                 formatScaled(view.SUM, 2)),
                              page);
    counts->setObjectName("counts");
    v->addWidget(counts);
    table_ = new RnpTable({"Тип", "EDRef\nEDNo", "EDRef\nEDDate", "EDRef\nEDAuthor", "Ключ", "Дата",
                           "Сумма", "МЦИ", "Счет клиента", "Название клиента", "Контрагент",
                           "Назначение"},
                          page);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(table_, 1);
    tabs->addTab(page, qs("ED1**"));
    v_->addWidget(tabs, 1);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { openRow(r); });
    // The key works only while the table itself has the focus; with no current row openRow gets -1
    // and returns.
    auto* enter =
        new QShortcut(QKeySequence(Qt::Key_Return), table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { openRow(table_->currentRow()); });
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu m(this);
        const char* names[] = {"Сортировка по EDNo", "Сортировка по № док", "Сортировка по Сумме",
                               "Сортировка по Счету"};
        // The menu position plus one is the sort kind: "Сортировка по Сумме" at index 2 calls
        // sortBy(3).
        for (int i = 0; i < 4; ++i)
            m.addAction(qs(names[i]), this, [this, i] { sortBy(i + 1); });
        m.exec(table_->viewport()->mapToGlobal(at));
    });
    button("Выход", [this] { closeWith(0); });
    // The register's payments are gathered when the window opens; the button has nothing to do.
    QPushButton* again = button("Оновить", [] {});
    again->setEnabled(false);
    again->setToolTip(qs("Платежи реестра собраны при открытии окна: откройте реестр заново"));
    refresh();
    resize(900, 500);
}

void RnpViewWindow::refresh() {
    std::vector<std::vector<std::string>> rows;
    // The order of the texts must match the titles given to RnpTable in the constructor. The
    // numeric type gets its prefix here, so 101 reads ED101.
    for (const tqRnpViewRow& r : view_.QED)
        rows.push_back({"ED" + std::to_string(r.ED.ED_TYPE), std::to_string(r.ED.EDNO),
                        edDateText(r.ED.EDDATE), r.ED.EDAUTHOR.str(), r.ED.DS.str(),
                        edDateText(r.ED.ACCDOCDATE), r.ED.SUM.text(), r.ED.MCI_SZSTATUS.str(),
                        r.ED.PAYERPERSONALACC.str(), r.ED.PAYERNAME.str(), r.ED.PAYEENAME.str(),
                        r.ED.PURPOSE.str()});
    table_->fill(rows);
}

// kind is cast without a range check, so the caller has to pass a value of RnpView::Sort; the menu
// passes 1 to 4.
void RnpViewWindow::sortBy(int kind) {
    view_.sort(static_cast<RnpView::Sort>(kind));
    refresh();
}

void RnpViewWindow::openRow(int row) {
    if (row < 0 || row >= static_cast<int>(view_.QED.size()))
        return;
    // The payment is looked up by author, date and number, not handed over from the row.
    const tqED1__& e = view_.QED[static_cast<std::size_t>(row)].ED;
    u_.mViewEPD_ByRef(e.EDAUTHOR.view(), e.EDDATE, e.EDNO);
}

} // namespace tq
