/*
 * Turns parts of payment records into label and value rows, and rows into read-only tables, for
 * the payment windows. The row functions append to a list the caller owns, so a window sets the
 * order of its blocks by the order of its calls. A finished list goes to pairsTable(), which
 * reshapes it into a two-column grid, and gridTable() builds the widget. No table keeps a link to
 * the record: a later change to the record is not shown.
 */
#include "ufebs/payments/ui/payment_rows.h"

#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/ui/qt_text.h"
#include "ufebs/core/ed_engine.h"

#include <QHeaderView>
#include <QTableWidget>

#include <cstdio>

namespace tq {

std::string paymentDate(int32_t date) {
    return dateText(date);
}

std::string paymentSum(const edsum& s) {
    return s.text();
}

// The name comes separately from the party so that the caller can pass it as stored or already
// decoded. Each label begins with who, which keeps the payer's and payee's rows apart in one list.
void partyRows(PaymentRows& rows, const char* who, const gParty& p, const std::string& name) {
    const std::string w(who);
    rows.push_back({w, name});
    rows.push_back({w + " - Счет:", p.PERSONALACC.str()});
    rows.push_back({w + " - ИНН:", p.INN.str()});
    rows.push_back({w + " - КПП:", p.KPP.str()});
    rows.push_back({w + " - БИК:", p.GBANK.BIC.str()});
    rows.push_back({w + " - Корсчет:", p.GBANK.CORRESPACC.str()});
    rows.push_back({w + " - Банк:", p.GBANK.SZNAME.str()});
}

// Here a caption row with an empty value names the party and most labels below it are the same for
// both sides. "Счет:" even occurs twice in one block, first the party's own account and then the
// bank's correspondent account, so a row cannot be found by its label alone.
void viewPartyRows(PaymentRows& rows, bool payer, const gParty& p, const std::string& name) {
    rows.push_back({payer ? "Плательщик" : "Получатель", ""});
    rows.push_back({"Счет:", p.PERSONALACC.str()});
    rows.push_back({"ИНН:", p.INN.str()});
    rows.push_back({"КПП:", p.KPP.str()});
    rows.push_back({payer ? "Плат.:" : "Получ.:", name});
    rows.push_back({"БИК:", p.GBANK.BIC.str()});
    rows.push_back({"Счет:", p.GBANK.CORRESPACC.str()});
    rows.push_back({"Банк:", p.GBANK.SZNAME.str()});
}

void settlementRows(PaymentRows& rows, const gProcessingDetails& pd,
                    const gSettlementCondition& sc) {
    // A group's caption stands on a row of its own, its fields below it.
    rows.push_back({"ProcessingDetails", ""});
    rows.push_back({"BusinessScenario:", pd.BUSINESSSCENARIO.str()});
    rows.push_back({"DebitDate:", paymentDate(pd.DEBITDATE)});
    rows.push_back({"CreditDate:", paymentDate(pd.CREDITDATE)});
    rows.push_back({"Session - Тип и номер рейса", ""});
    rows.push_back({"SessionType:", pd.GSESSION.SESSIONTYPE.str()});
    rows.push_back({"SessionID:", pd.GSESSION.SESSIONID.str()});
    rows.push_back({"SettlementTime:", edTimeText(pd.GSESSION.SETTLEMENTTIME)});
    rows.push_back({"SettlementCondition - Реквизиты условия исполнения распоряжения", ""});
    rows.push_back({"ConditionCode:", sc.CONDITIONCODE.str()});
    // Only the scheme of the code is shown.
    const std::string code = sc.CONDITIONCODE.str();
    // The code picks one group at most, and an unknown or empty code adds nothing after its own
    // row. For "COVR" four rows follow: the caption, the participant, Min and Max. The fields of
    // the other schemes are not shown even if the record has them filled.
    if (code == "RSRV") {
        rows.push_back({"LiquidityReservation - резервирование ликвидности", ""});
        rows.push_back({"ConfirmationMessageAuthor:",
                        sc.GLIQUIDITYRESERVATIONSCHEMEPARAMETERS.CONFIRMATIONMESSAGEAUTHOR.str()});
        rows.push_back({"CancelIfNotReserved:",
                        sc.GLIQUIDITYRESERVATIONSCHEMEPARAMETERS.CANCELIFNOTRESERVED.str()});
    } else if (code == "COVR") {
        rows.push_back({"CoverFunds - исполнение с использованием обеспечивающих ден/средств", ""});
        rows.push_back({"ParticipantToBeNotified:",
                        sc.GCOVERFUNDSSCHEMEPARAMETERS.PARTICIPANTTOBENOTIFIED.str()});
        rows.push_back({"Min:", sc.GCOVERFUNDSSCHEMEPARAMETERS.GCOVERSUM.MIN.text()});
        rows.push_back({"Max:", sc.GCOVERFUNDSSCHEMEPARAMETERS.GCOVERSUM.MAX.text()});
    } else if (code == "ERCP") {
        rows.push_back({"RCP - исполнение Реестра клиринговых позицийств", ""});
        rows.push_back({"BeginProcessingDate:",
                        paymentDate(sc.GRCPSCHEMEPARAMETERS.BEGINPROCESSINGDATE)});
        rows.push_back({"ClearingCircuit:", sc.GRCPSCHEMEPARAMETERS.CLEARINGCIRCUIT.str()});
        rows.push_back(
            {"EndProcessingDate:", paymentDate(sc.GRCPSCHEMEPARAMETERS.ENDPROCESSINGDATE)});
    }
}

// The times come as separate arguments, so the caller decides which values stand in the two
// SettlementTime rows; only the session is read from the group itself. The block has five rows
// whatever is empty.
void settleWindowRows(PaymentRows& rows, const gSettleNotEarlier& early, int32_t earlyTime,
                      int32_t lateTime) {
    rows.push_back({"SettleNotEarlier -Исполнить не ранее, чем", ""});
    rows.push_back({"SessionID", early.SESSIONID.str()});
    rows.push_back({"SettlementTime:", edTimeText(earlyTime)});
    rows.push_back({"SettleNotLater -Исполнить не позднее, чем", ""});
    rows.push_back({"SettlementTime:", edTimeText(lateTime)});
}

QTableWidget* pairsTable(QWidget* host, const PaymentRows& rows) {
    std::vector<std::vector<std::string>> grid;
    // The size is known, so the grid is allocated once; each pair becomes a row of two cells, the
    // label in column 0.
    grid.reserve(rows.size());
    for (const auto& [k, v] : rows)
        grid.push_back({k, v});
    return gridTable(host, {"Поле", "Значение"}, grid);
}

QTableWidget* gridTable(QWidget* host, const std::vector<std::string>& heads,
                        const std::vector<std::vector<std::string>>& rows) {
    // The table is a child of host, which deletes it, and it owns the items put into it below.
    // Callers keep plain pointers and must not use them after host is gone.
    auto* t = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(heads.size()), host);
    QStringList h;
    for (const std::string& s : heads)
        h << qs(s);
    t->setHorizontalHeaderLabels(h);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    // A row may be shorter or longer than the headings. Cells past the last heading are dropped,
    // so three values under two headings show two. Where a row is short no item is created, and
    // item(i, j) returns null there.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        for (int j = 0; j < static_cast<int>(heads.size()) &&
                        j < static_cast<int>(rows[static_cast<std::size_t>(i)].size());
             ++j)
            t->setItem(i, j,
                       new QTableWidgetItem(
                           qs(rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)])));
    // Done after filling, since the width is measured from the items present. Only the first
    // column is fitted; the last one takes the remaining space, and callers with wide tables
    // resize the rest themselves.
    t->resizeColumnToContents(0);
    return t;
}

} // namespace tq
