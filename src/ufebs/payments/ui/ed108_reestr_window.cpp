/*
 * Lays out one ED108 register as a block of labelled rows above a table of its transfers. The grid
 * is built in the order of the record's transfer list, so a table row number is also an index into
 * that list. Activating a row uses this link to hand the transfer to PaymentViews.
 */
#include "ufebs/payments/ui/ed108_reestr_window.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/payment_views.h"
#include "ufebs/payments/ui/payment_rows.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace tq {

// The row handler keeps references to u and r, so both must live as long as the window.
Ed108ReestrWindow::Ed108ReestrWindow(cUFEBC& u, gED108& r, QWidget* parent)
    : kit::Window("Платежное поручение на общую сумму с реестром " + r.EDAUTHOR.str() + " " +
                      edDateText(r.EDDATE) + " " + std::to_string(r.EDNO),
                  parent) {
    moveOnWithEnter();
    std::size_t count = 0;
    int64_t total = 0;
    // Fills count and total, which the last two labelled rows below then show.
    PaymentViews::registerTotals(r, count, total);
    add(pairsTable(host(), {{"П/п №:", r.GACCDOC.ACCDOCNO.str()},
                            {"Дата:", paymentDate(r.GACCDOC.ACCDOCDATE)},
                            {"Получ.:", r.GPAYEE.NAME.str()},
                            {"Плат.:", r.GPAYER.NAME.str()},
                            {"Сумма:", paymentSum(r.SUM)},
                            {"Назнач.:", r.PURPOSE.str()},
                            {"Количество:", std::to_string(count)},
                            {"Итого:", formatScaled(total, 2)}}));
    std::vector<std::vector<std::string>> grid;
    for (const tqCTT& e : r.PQCREDITTRANSFERTRANSACTIONINFO) {
        const gTransactionParty& a = e.GTRANSACTIONPAYERINFO;
        const gTransactionParty& b = e.GTRANSACTIONPAYEEINFO;
        // Seventeen cells in the order of the seventeen headings below. The link is by position
        // alone, so a new column has to be put in at the same place in both lists.
        grid.push_back({e.TRANSACTIONID.str(), e.PAYERDOCNO.str(), paymentDate(e.PAYERDOCDATE),
                        paymentDate(e.TRANSACTIONDATE), e.TRANSACTIONSUM.text(), a.ACC.str(),
                        a.INN.str(), a.PERSONNAME.str(), a.PERSONADDRESS.str(), a.TRADENAME.str(),
                        b.ACC.str(), b.INN.str(), b.PERSONNAME.str(), b.PERSONADDRESS.str(),
                        b.TRADENAME.str(), e.TRANSACTIONPURPOSE.str(), e.REMITTANCEINFO.str()});
    }
    list_ =
        gridTable(host(),
                  {"Зап.", "№ док", "Дата док", "Провед.", "Сумма", "Плательщик Счет",
                   "Плательщик ИНН", "Плательщик ФИО", "Плательщик Адрес",
                   "Плательщик Наименование", "Получатель Счет", "Получатель ИНН", "Получатель ФИО",
                   "Получатель Адрес", "Получатель Наименование", "Назначение", "Информация"},
                  grid);
    // gridTable() turns stretching of the last column on. It is turned off here so that this
    // column too takes the width of its content, and a wide register scrolls sideways.
    list_->horizontalHeader()->setStretchLastSection(false);
    list_->resizeColumnsToContents();
    add(list_);
    connect(list_, &QTableWidget::cellActivated, this, [&u, &r](int row, int) {
        // Checked against the live list, not the table, because the index is used on the record
        // itself.
        if (row >= 0 && static_cast<std::size_t>(row) < r.PQCREDITTRANSFERTRANSACTIONINFO.size())
            PaymentViews::viewED108Entry(
                u, r.PQCREDITTRANSFERTRANSACTIONINFO[static_cast<std::size_t>(row)]);
    });
    endRows();
    button("Закрыть", [this] { closeWith(0); })->setFocus();
    resize(900, 600);
}

} // namespace tq
