/*
 * Lays out a payment packet as a landscape report and hands it to the report printer. The build
 * step works down the page with one running y: bank name, header lines, then the optional blocks
 * for rejected payments, the answer and the error, then the table. An optional block moves y just
 * when it is printed, so the table starts wherever the header ended. The table head is drawn again
 * after a page break, and the rows share one set of column positions. Building does not touch the
 * packet or its payments and is separate from printing, which first requires an initialised
 * object.
 */
#include "ufebs/incoming/packet_register_print.h"

#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/rnp_reports.h"

#include <cstdio>
#include <string>

namespace tq {

namespace {

using report::Align;
using report::Font;
using report::Page;

// A4 landscape: the rows carry nine cells.
constexpr int kRegPageW = 11693, kRegPageH = 8268;
constexpr int kRegLeft = 500, kRegRight = 11193, kRegTop = 450, kRegBottom = 7800, kRegRow = 180;
const Font kRegBody{"Arial", 8};
const Font kRegBold{"Arial", 8, true};
const Font kRegHead{"Arial", 9, true};
const Font kRegTitle{"Arial", 12, true};

// x is counted from the page's edge, not from kRegLeft. The last column ends at 8900 + 2293 =
// 11193, which is kRegRight, so a changed margin or width has to be worked through the whole table
// by hand.
struct RegCol {
    int x, w;
    Align align;
};
// mark, type, EDNo, document number, document date, amount, payer, payee, purpose
constexpr RegCol kRegCols[] = {{kRegLeft, 150, Align::Center}, {650, 450, Align::Left},
                               {1100, 850, Align::Left},    {1950, 600, Align::Right},
                               {2600, 750, Align::Center},  {3400, 1300, Align::Right},
                               {4800, 2000, Align::Left},   {6850, 2000, Align::Left},
                               {8900, 2293, Align::Left}};
// The head over its columns: "тип" over the mark, type, numbers; the others over their own.
struct RegHead {
    int x, w;
    const char* text;
    Align align;
};
// From the date on, the heads repeat the x, width and alignment of their columns, so a column
// moved in kRegCols must be moved here as well.
constexpr RegHead kRegHeads[] = {{kRegLeft, 1450, "тип", Align::Left},
                                 {2600, 750, "Дата", Align::Center},
                                 {3400, 1300, "Сумма", Align::Right},
                                 {4800, 2000, "Плательшик", Align::Left},
                                 {6850, 2000, "Получатель", Align::Left},
                                 {8900, 2293, "Назначение", Align::Left}};

// Kopecks as roubles with two decimals: 123405 gives 1234.05 and -50 gives -0.50. The sign is
// written apart from the digits because -50 / 100 is 0 and would lose it.
std::string regSum(int64_t kop) {
    char b[40];
    std::snprintf(b, sizeof b, "%s%lld.%02lld", kop < 0 ? "-" : "",
                  static_cast<long long>((kop < 0 ? -kop : kop) / 100),
                  static_cast<long long>((kop < 0 ? -kop : kop) % 100));
    return b;
}

std::string regTime(int32_t clock) {
    const Hms t = hmsFromClock(clock);
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return b;
}

// Status 3, printed as a minus, is the one the build step counts as rejected. A status outside 1
// to 3 leaves the cell blank.
char regMark(int32_t status) {
    return status == 1 ? '+' : status == 2 ? '=' : status == 3 ? '-' : ' ';
}

// Fills one row at y and draws a rule along its lower edge. The caller then has to step kRegRow +
// 40, which leaves a gap of 40 between the rule and the first payment.
void regHeads(Page& p, int y) {
    for (const RegHead& h : kRegHeads)
        p.text(h.x, y, h.w, kRegRow, h.text, kRegBold, h.align);
    p.line(kRegLeft, y + kRegRow, kRegRight, y + kRegRow);
}

} // namespace

report::Report PacketRegisterPrint::build(cUFEBC& u, const gPacket& head,
                                          const std::vector<tqED1__>& items) {
    report::Report r;
    r.title = "Пакет ЕПД";
    // The bank's own packet: its author is the bank's participant code (BIC digits 3 to 9).
    const std::string bic = u.SZBIC.str();
    const std::string author = head.EDAUTHOR.str();
    // Characters 3 to 9 of the BIC are matched with the first seven of the author: BIC 041234567
    // matches an author that begins with 1234567. The lengths are tested first because compare
    // throws when its start lies past the end of the string, and because two short strings could
    // otherwise match on fewer characters.
    const bool own = bic.size() >= 9 && author.size() >= 7 && author.compare(0, 7, bic, 2, 7) == 0;
    std::string rejected;
    // The text stays empty for a received packet and for one without rejects; further down, an
    // empty text drops both the line and its height.
    if (own) {
        int count = 0;
        int64_t total = 0;
        for (const tqED1__& e : items)
            if (e.MCI_STATUS == 3) {
                ++count;
                total += e.SUM.v;
            }
        if (count > 0)
            rejected = "Отбраковано: кол-во: " + std::to_string(count) + " на сумму:" +
                       std::string(trim(formatPicture("@n18.2", regSum(total))));
    }
    const char* subtitle =
        own ? "РНП: реестр направленных платежей" : "РПП: реестр принятых платежей";

    Page* p = &r.addPage(kRegPageW, kRegPageH);
    int y = kRegTop;
    std::string bank;
    u.mGetBankNameByBIC(bic, bank);
    p->text(kRegLeft, y, kRegRight - kRegLeft, 260, bank, kRegTitle, Align::Center);
    y += 320;
    std::string systemCode = head.SYSTEMCODE.str();
    if (!head.SZSYSTEMCODE.empty())
        systemCode += " " + head.SZSYSTEMCODE.str();
    tcIO io;
    // A date of 0 or less has no weekday. The empty result also drops the two spaces that would
    // separate it from the date.
    const std::string weekday = head.EDDATE > 0 ? io.mDate2Words(head.EDDATE, 0) : std::string();
    // The array holds finished strings, so the subtitle, system code and weekday must be worked
    // out before it. A line added here pushes the rest of the page down by itself.
    const std::pair<const char*, std::string> header[] = {
        {"Файл:", head.GFILEPOS.SZFN.str()},
        {"Номер пакета:", std::to_string(head.EDNO) + "   " + subtitle},
        {"Дата:", dateText(head.EDDATE, "@d06.") + (weekday.empty() ? "" : "  " + weekday)},
        {"Отправитель:", author},
        {"Получатель:", head.EDRECEIVER.str()},
        {"Признак системы обработки:", systemCode},
        {"Количество:", std::to_string(head.EDQUANTITY)},
        {"Сумма", regSum(head.SUM.v)}};
    for (const auto& [label, value] : header) {
        p->text(kRegLeft, y, 2400, kRegRow, label, kRegBold);
        p->text(kRegLeft + 2400, y, kRegRight - kRegLeft - 2400, kRegRow, value, kRegBody);
        y += kRegRow;
    }
    if (!rejected.empty()) {
        p->text(kRegLeft, y, kRegRight - kRegLeft, kRegRow, rejected, kRegBold);
        y += kRegRow;
    }
    // The answer to the packet.
    if (!head.CTRLCODE.empty()) {
        y += kRegRow / 2;
        p->text(kRegLeft, y, kRegRight - kRegLeft, kRegRow, "Результат отправки:", kRegHead);
        y += kRegRow + 20;
        // The annotation is stored with character entities, which are decoded here so that the
        // print shows the characters themselves.
        const std::string line = "код возврата: " +
                                 formatPicture("@n04", trim(head.CTRLCODE.view())) +
                                 "   время: " + regTime(head.CTRLTIME) + "   " +
                                 cUFEBC::decodeEntities(head.ANNOTATION.view());
        p->text(kRegLeft, y, kRegRight - kRegLeft, kRegRow, line, kRegBody);
        y += kRegRow;
    }
    // Tested apart from the answer, so a diagnosis is printed even when there is no return code.
    // The text gets a box two rows high, and y moves by both rows however short the text is.
    if (!head.ERRORDIAGNOSTIC.empty()) {
        y += kRegRow / 2;
        p->text(kRegLeft, y, kRegRight - kRegLeft, kRegRow, "Описание ошибки:", kRegHead);
        y += kRegRow + 20;
        p->text(kRegLeft, y, kRegRight - kRegLeft, 2 * kRegRow,
                cUFEBC::decodeEntities(head.ERRORDIAGNOSTIC.view()), kRegBody);
        y += 2 * kRegRow;
    }
    y += kRegRow;
    regHeads(*p, y);
    y += kRegRow + 40;
    for (const tqED1__& e : items) {
        // The lower edge is tested before the row is drawn: at y = 7620 the row ends at exactly
        // 7800 and still fits, at 7621 it opens a new page. Assigning p here sends the following
        // rows to that page.
        if (y + kRegRow > kRegBottom) {
            p = &r.addPage(kRegPageW, kRegPageH);
            y = kRegTop;
            regHeads(*p, y);
            y += kRegRow + 40;
        }
        char no[16];
        std::snprintf(no, sizeof no, "%09d", e.EDNO);
        // The cells must stand in the order of kRegCols, as the loop below pairs the two by index.
        // The loop counts the columns, so a column added there without a cell here would read past
        // the end of this array.
        const std::string cells[] = {std::string(1, regMark(e.MCI_STATUS)),
                                     std::to_string(e.ED_TYPE),
                                     no,
                                     std::to_string(e.ACCDOCNO),
                                     dateText(e.ACCDOCDATE, "@d05."),
                                     regSum(e.SUM.v),
                                     cUFEBC::decodeEntities(e.PAYERNAME.view()),
                                     cUFEBC::decodeEntities(e.PAYEENAME.view()),
                                     cUFEBC::decodeEntities(e.PURPOSE.view())};
        for (std::size_t c = 0; c < std::size(kRegCols); ++c)
            p->text(kRegCols[c].x, y, kRegCols[c].w, kRegRow, cells[c], kRegBody, kRegCols[c].align);
        y += kRegRow;
    }
    // The closing band.
    p->line(kRegLeft, y + 20, kRegRight, y + 20);
    return r;
}

int PacketRegisterPrint::mPrintRegister(cUFEBC& u, const gPacket& head,
                                        const std::vector<tqED1__>& items) {
    if (!u.INITED)
        return 0;
    RnpReports::print(build(u, head, items), "Пакет ЕПД");
    return 0;
}

} // namespace tq
