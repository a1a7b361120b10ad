/*
 * Turns day-tree and statement rows into report pages and hands them to the printer window. Tree
 * rows are first copied into flat print rows, then written through a cursor that opens pages as
 * they fill, so building a report touches no printer. The entry points at the end build the
 * complete report before they ask for a printer, and a report without expected payments stops
 * there with a message.
 */
#include "ufebs/incoming/rnp_reports.h"

#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/rnp_windows.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace tq {

namespace {

// A line must end at or above kRnpBottom. With single steps a page holds 63 lines: 400 + 63 * 170
// = 11110 fits, while a 64th would end at 11280, past 11200.
constexpr int kRnpLeft = 400, kRnpTop = 400, kWidth = 7468, kRnpBottom = 11200, kLine = 170;

// The remainder by 100 keeps each field to two digits, so the text fits the buffer.
std::string hm(int32_t t, char sep) {
    const Hms h = hmsFromClock(t);
    char b[16];
    std::snprintf(b, sizeof b, "%02d%c%02d", h.hour % 100, sep, h.minute % 100);
    return b;
}
// Falls back to the whole text when mGetQuotedText leaves nothing in out, so a name without a
// quoted part still prints.
std::string rnpQuoted(std::string_view s) {
    std::string out;
    DayBase::mGetQuotedText(s, out, 255);
    return out.empty() ? std::string(s) : out;
}

// Pages filled line by line; a new page when the current one is full.
class Writer {
public:
    // Opening a page here gives pages.back() something to draw on from the first call.
    explicit Writer(report::Report& r) : r_(r) { page(); }
    // Writes at the cursor without moving it down: several calls with different x fill the columns
    // of one line, and the caller ends the line with newLine(). x counts from the left margin.
    void line(std::string_view text, int x = 0, bool bold = false, int points = 8) {
        if (y_ + kLine > kRnpBottom)
            page();
        r_.pages.back().text(kRnpLeft + x, y_, 0, kLine, text, {"Courier New", points, bold});
        next_ = std::max(next_, y_ + kLine);
    }
    // After text, next_ is already one line below and the cursor goes there. With nothing written
    // next_ equals y_, and the cursor still moves by kLine, which leaves a blank line.
    void newLine() {
        y_ = next_ > y_ ? next_ : y_ + kLine;
        next_ = y_;
    }
    // The stroke runs through the middle of a line and uses up its full height, so the caller adds
    // no newLine() after it.
    void rule() {
        if (y_ + kLine > kRnpBottom)
            page();
        r_.pages.back().line(kRnpLeft, y_ + kLine / 2, kRnpLeft + kWidth, y_ + kLine / 2);
        newLine();
    }

private:
    void page() {
        r_.addPage();
        y_ = next_ = kRnpTop;
    }
    report::Report& r_;
    int y_ = kRnpTop, next_ = kRnpTop;
};

// The name stays blank when the bank table has no row for the BIC. The correspondent account then
// comes from the owner, as it also does when the row found has an empty one.
void bankHeader(cUFEBC& u, Writer& w) {
    std::string name, corr;
    if (!u.SZBIC.empty() && u.PQBANKRF)
        for (const tqBankRF& b : *u.PQBANKRF)
            if (b.SZBIC.view() == u.SZBIC.view()) {
                name = b.SZNAME.str();
                corr = b.SZCC.str();
                break;
            }
    w.line(name, 0, true, 10);
    w.newLine();
    w.line("БИК: " + u.SZBIC.str());
    w.line("Корсчет: " + (corr.empty() ? u.SZCORRACC.str() : corr), 2500);
    w.newLine();
}

void rowLines(Writer& w, const tqPrintRow& r) {
    w.line(r.NDOC.str());
    w.line(dateText(r.DATE), 600);
    w.line(r.OCH.str(), 1600);
    w.line(r.SUM.text(), 1900);
    w.line(r.ACC.str(), 3300);
    w.line(r.CA_BIC.str(), 5000);
    w.line(r.CA_ACC.str(), 5900);
    w.newLine();
}

// Flattens a tree row for printing and adds the counterparty's bank name, which the tree row does
// not supply, by searching the bank table.
tqPrintRow fromTree(cUFEBC& u, const tqTreeRow& t) {
    tqPrintRow r;
    r.STAT = t.STAT;
    r.NDOC = t.NDOC.view();
    r.OCH = t.OCH.view();
    r.DATE = t.LDATE;
    r.SUM = t.RSUM;
    r.DC = std::to_string(t.DC);
    r.ACC = t.SZACCCLIENT.view();
    r.CA_BIC = t.SZBICCA.view();
    r.CA_CA = t.SZCORRCA.view();
    r.CA_ACC = t.SZACCCA.view();
    r.SZNAMECLIENT = rnpQuoted(t.SZNAMECLIENT.view());
    r.SZNAMECA = rnpQuoted(t.SZNAMECA.view());
    r.SZDEST = t.SZDEST.view();
    std::string bank;
    if (u.PQBANKRF)
        for (const tqBankRF& b : *u.PQBANKRF)
            if (!r.CA_BIC.empty() && b.SZBIC.view() == r.CA_BIC.view()) {
                bank = b.SZNAME.str();
                break;
            }
    r.SZBANKCA = bank;
    return r;
}

} // namespace

std::vector<tqPrintRow> RnpReports::expectedRows(cUFEBC& u, const std::vector<tqTreeRow>& pqu) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    std::vector<tqPrintRow> rows;
    for (const tqTreeRow& t : pqu)
        if (t.STAT == 99 && t.LEVEL == 3 && t.DC == 2) {
            rows.push_back(fromTree(u, t));
            // All rows get the same STAT, so the sort below is decided by the sum, largest first.
            // Equal sums keep their tree order.
            rows.back().STAT = 1;
        }
    std::stable_sort(rows.begin(), rows.end(), [](const tqPrintRow& a, const tqPrintRow& b) {
        return a.STAT != b.STAT ? a.STAT < b.STAT : a.SUM.v > b.SUM.v;
    });
    return rows;
}

bool RnpReports::mPrint_MCI(cUFEBC& u, const std::vector<tqTreeRow>& pqu, const Day& d,
                            report::Report& out) {
    // This comes before out is reset: with no rows the caller's report is left as it was.
    const std::vector<tqPrintRow> rows = expectedRows(u, pqu);
    if (rows.empty())
        return false;
    edsum total;
    for (const tqPrintRow& r : rows)
        total.v += r.SUM.v;
    out = {};
    out.title = "Ожидаемые платежи";
    Writer w(out);
    bankHeader(u, w);
    w.line("Ожидаемые  платежи по корсчету за: " + dateText(u.LDATE), 0, true, 10);
    w.newLine();
    w.line("Принятые рейсы: " + d.SZRACE);
    w.newLine();
    w.line("Сумма: " + total.text());
    w.line("Количество: " + std::to_string(rows.size()), 3300);
    w.newLine();
    w.line("Распечатано: " + dateText(d.PRINTDATE) + " " + hm(d.PRINTTIME, ':'));
    w.newLine();
    w.rule();
    w.line("Ожидаемые платежи", 0, true, 10);
    w.newLine();
    for (const tqPrintRow& r : rows) {
        rowLines(w, r);
        w.line(r.SZDEST.str(), 300);
        w.newLine();
        w.line(r.SZBANKCA.str() + " " + r.SZNAMECA.str() + " / " + r.SZNAMECLIENT.str(), 300);
        w.newLine();
    }
    w.rule();
    w.line("итог по дебетовым документам: " + std::to_string(rows.size()) + "  " + total.text(), 0,
           true);
    w.newLine();
    return true;
}

// Each match overwrites the one before, so the last in table order wins, whatever its time.
int32_t RnpReports::finalStatementTime(cUFEBC& u) {
    int32_t end = 0;
    if (const auto* l = u.PQof<gED211>("ED211"))
        for (const gED211& r : *l)
            if (r.ABSTRACTKIND == 0)
                end = r.ENDTIME;
    return end;
}

bool RnpReports::mPrintStatement(cUFEBC& u, const std::vector<tqTreeRow>& pqsv, const Day& d,
                                 report::Report& out) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    out = {};
    out.title = "Выписка";
    Writer w(out);
    const int32_t end = finalStatementTime(u);
    w.line(end ? "Окончательная выписка: " + hm(end, '.') : std::string());
    w.newLine();
    bankHeader(u, w);
    w.line("Выписка по корсчету за: " + dateText(u.LDATE), 0, true, 10);
    w.newLine();
    w.line("Принятые рейсы: " + d.SZRACE);
    w.newLine();
    // Counted in a pass of its own, because the header prints both numbers before the first
    // document row.
    int credits = 0, debits = 0;
    for (const tqTreeRow& t : pqsv)
        if (t.LEVEL == 2 && t.STAT == 1)
            ++credits;
        else if (t.LEVEL == 2 && t.STAT == 2)
            ++debits;
    const char* names[] = {"Входящий остаток", "Кредит", "Дебет", "Исходящий остаток"};
    // Even indexes start a line and odd ones end it: opening balance and credit share the first
    // line, debit and closing balance the second.
    for (int i = 0; i < 4; ++i) {
        w.line(std::string(names[i]) + ": " + u.SUM[i].text(), i % 2 ? 3300 : 0);
        if (i % 2)
            w.newLine();
    }
    w.line("Кредитовых документов: " + std::to_string(credits));
    w.line("Дебетовых документов: " + std::to_string(debits), 3300);
    w.newLine();
    w.rule();
    int section = 0, count = 0;
    edsum sum;
    // Prints the running count and sum, then zeroes them so the next section starts afresh.
    auto close = [&](const char* text) {
        w.rule();
        w.line(std::string(text) + ": " + std::to_string(count) + "  " + sum.text(), 0, true);
        w.newLine();
        count = 0;
        sum = {};
    };
    // The order of the rows matters: a LEVEL 1 row switches the section, and the LEVEL 2 rows
    // after it add to the totals of the section then open. A repeated heading of the same section
    // prints nothing.
    for (const tqTreeRow& t : pqsv) {
        if (t.LEVEL == 1) {
            if (t.STAT == 1 && section != 1) {
                section = 1;
                w.line("Кредитовые платежные документы", 0, true, 10);
                w.newLine();
            } else if (t.STAT == 2 && section != 2) {
                // A statement that goes straight to debits gets no credit total.
                if (section == 1)
                    close("итог по кредитовым документам");
                section = 2;
                w.line("Дебетовые платежные документы", 0, true, 10);
                w.newLine();
            }
            continue;
        }
        if (t.LEVEL != 2)
            continue;
        tqPrintRow r = fromTree(u, t);
        rowLines(w, r);
        ++count;
        sum.v += r.SUM.v;
    }
    close("итог по дебетовым документам");
    w.line("Исходящий остаток: " + u.SUM[3].text(), 0, true);
    w.newLine();
    return true;
}

int RnpReports::print(const report::Report& r, std::string_view title) {
    RnpWindows* w = RnpWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    std::string printer;
    int copies = 1, preview = 1;
    // The setup window overwrites the three values by reference; any result but 1 ends here with
    // nothing printed.
    if (mPrintSetup(title, printer, copies, preview) != 1)
        return 0;
    return w->printReport(r, printer, copies, preview);
}

int RnpReports::printExpected(cUFEBC& u, const std::vector<tqTreeRow>& pqu, const Day& d) {
    report::Report r;
    if (!mPrint_MCI(u, pqu, d, r)) {
        message("Внимание!", "Нет ожидаемых платежей для печати.||Подробности: mPrint_MCI - пусто");
        return 0;
    }
    return print(r, "Ожидаемые платежи");
}

int RnpReports::printStatement(cUFEBC& u, const std::vector<tqTreeRow>& pqsv, const Day& d) {
    report::Report r;
    // The result needs no test, as it is true on every path: a day without rows still yields the
    // header and balances.
    mPrintStatement(u, pqsv, d, r);
    return print(r, "Выписка");
}

} // namespace tq
