// "Выписка по корсчету": the print of one account statement ED211.
#include "platform/report.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/rnp_windows.h"
#include "ufebs/service/service_views.h"

#include <string>

namespace tq {

namespace {

// An account in the statement's picture: 5.3.1.5.6 digits separated by points.
std::string account(std::string_view a) {
    // A value that is not exactly 20 characters long is shown unchanged, so an empty or odd
    // account still prints and the fixed cuts below stay in range.
    if (a.size() != 20)
        return std::string(a);
    // For example, 40102810500000012345 becomes 40102.810.5.00000.012345.
    return std::string(a.substr(0, 5)) + "." + std::string(a.substr(5, 3)) + "." +
           std::string(a.substr(8, 1)) + "." + std::string(a.substr(9, 5)) + "." +
           std::string(a.substr(14, 6));
}

constexpr int kLeft = 400;
// The columns of the table: left edge and width in thousandths of an inch.
struct Col {
    const char* head;
    int x, w;
};
// The columns touch: each left edge is the previous edge plus its width, as 400 + 500 = 900, and
// the last one ends at 7300 + 600 = 7900, which is kRight. The order also matters to the code
// below, which fills the cells by position and uses indexes 3, 5 and 6 directly.
constexpr Col kCols[] = {
    {"№", 400, 500},
    {"БИК", 900, 800},
    {"д/к.", 1700, 300},
    {"Счет получателя", 2000, 1500},
    {"Счет отправителя/\nплательщика", 3500, 1500},
    {"Дебет", 5000, 900},
    {"Кредит", 5900, 900},
    {"ВО", 6800, 250},
    {"ВОб", 7050, 250},
    {"№ к/д", 7300, 600},
};
constexpr int kRight = 7900;

} // namespace

report::Report ed211Report(cUFEBC& u, const gED211& r, const std::vector<tqTransInfo>& list) {
    report::Report rep;
    rep.title = "Выписка по корсчету";
    const report::Font f{"Arial", 9};
    const report::Font bold{"Arial", 11, true};
    // Points to the page being filled. The lambdas capture it and y by reference, so after a page
    // break they draw on the new page.
    report::Page* p = &rep.addPage();
    int y = 400;
    auto line = [&](const std::string& label, const std::string& value) {
        p->text(kLeft, y, 2600, 200, label, f);
        p->text(kLeft + 2700, y, 4800, 200, value, f);
        y += 220;
    };
    // The lookup's result is not tested; if no name is filled in, the line below shows the BIC
    // alone.
    std::string bank;
    u.mGetBankNameByBIC(r.BIC.view(), bank);
    p->text(kLeft, y, kRight - kLeft, 300, "Выписка из лицевого счета - ED211", bold,
            report::Align::Center);
    y += 400;
    line("По счету:", account(r.ACC.view()));
    line("Дата:", dateText(r.ABSTRACTDATE));
    line("Тип выписки:", std::to_string(r.ABSTRACTKIND) + " " + r.SZABSTRACTKIND.str());
    line("БИК подразделения БР:", r.BIC.str() + " " + bank);
    line("Время формирования:", r.ENDTIME ? edTimeText(r.ENDTIME) : std::string());
    line("Дата последней проводки:", dateText(r.LASTMOVETDATE));
    line("Сумма ареста", sumText(r.ARRESTSUM));
    line("Входящий остаток", sumText(r.ENTERBAL));
    y += 100;
    auto heading = [&] {
        p->box(kLeft, y, kRight - kLeft, 400);
        for (const Col& c : kCols) {
            p->text(c.x + 20, y + 20, c.w - 40, 360, c.head, f, report::Align::Center);
            if (c.x > kLeft)
                p->line(c.x, y, c.x, y + 400);
        }
        y += 400;
    };
    heading();
    for (const tqTransInfo* e : ed211Rows(r, list)) {
        // Tested before a row is drawn, so a row may start at 11000 and end at 11220. The totals
        // after the loop make no such test and can then reach down to 11740; a new limit has to
        // leave room for them.
        if (y > 11000) {
            p = &rep.addPage();
            y = 400;
            heading();
        }
        // DC 1 puts the sum in the debit column and 2 in the credit column; with another value
        // both cells stay blank.
        const std::string debet = e->DC == 1 ? sumText(e->SUM, true) : "";
        const std::string credit = e->DC == 2 ? sumText(e->SUM, true) : "";
        // One cell for each entry of kCols, in the same order. The loop below runs to the size of
        // kCols, so a column added there needs its cell here, or the read goes past the end.
        const std::string cells[] = {std::to_string(e->ACCDOCNO),
                                     e->BICCORR.str(),
                                     std::to_string(e->DC),
                                     account(e->PAYEEPERSONALACC.view()),
                                     account(e->PAYERPERSONALACC.view()),
                                     debet,
                                     credit,
                                     std::to_string(e->TRANSKIND),
                                     std::to_string(e->TURNOVERKIND),
                                     e->CASHDOCNO.str()};
        p->box(kLeft, y, kRight - kLeft, 220, 5);
        for (std::size_t i = 0; i < std::size(kCols); ++i) {
            const Col& c = kCols[i];
            const bool money = i == 5 || i == 6;
            p->text(c.x + 20, y + 10, c.w - 40, 200, cells[i], f,
                    money ? report::Align::Right : report::Align::Left);
            // The box already draws the table's left edge, so the first column gets no separator.
            if (c.x > kLeft)
                p->line(c.x, y, c.x, y + 220, 5);
        }
        y += 220;
    }
    y += 60;
    p->text(kCols[5].x, y, kCols[5].w - 20, 200, sumText(r.DEBETSUM), f, report::Align::Right);
    p->text(kCols[6].x, y, kCols[6].w - 20, 200, sumText(r.CREDITSUM), f, report::Align::Right);
    y += 260;
    p->text(kCols[3].x, y, 3000, 200, "Исходящий остаток", f);
    // The closing balance spans the debit and credit columns: 5900 + 900 - 5000 - 20 = 1780 wide.
    p->text(kCols[5].x, y, kCols[6].x + kCols[6].w - kCols[5].x - 20, 200, sumText(r.OUTBAL), f,
            report::Align::Right);
    return rep;
}

int mPrintED211(cUFEBC& u, const gED211& r, const std::vector<tqTransInfo>& list) {
    RnpWindows* w = RnpWindows::bound();
    if (!w)
        return 0;
    std::string printer;
    int copies = 1, preview = 1;
    // Anything but 1 from the setup ends the call before the report is built. The result is 0 on
    // each path, so a caller can't tell from it whether something was printed.
    if (mPrintSetup("Выписка ED211", printer, copies, preview) != 1)
        return 0;
    w->printReport(ed211Report(u, r, list), printer, copies, preview);
    return 0;
}

} // namespace tq
