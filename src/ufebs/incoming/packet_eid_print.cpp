/*
 * Lays out a packet and its payments as a paged report and sends it to print. build() picks the
 * payments that belong to the packet, then draws downwards with a running y: title, header block,
 * table, totals and the file's arrival line. The column table kCols sets the place of both
 * headings and cells, and heads() repeats the headings on each new page. mPrintPacketEID calls
 * build() only after the print setup has answered 0.
 */
#include "ufebs/incoming/packet_eid_print.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/rnp_reports.h"

#include <cstdio>

namespace tq {

namespace {

using report::Align;
using report::Font;
using report::Page;

constexpr int kLeft = 500, kRight = 7768, kTop = 500, kBottom = 11193, kRow = 190;
const Font kBody{"Arial", 8};
const Font kBold{"Arial", 8, true};
const Font kTitle{"Arial", 12, true};

struct Col {
    int x, w;
    const char* head;
    Align align;
};
// The columns run from kLeft to kRight: the last one ends at 6650 + 1118 = 7768. The cells in
// build() are matched to them by index, so a column added or moved here needs the same change
// there.
constexpr Col kCols[] = {
    {kLeft, 500, "Тип", Align::Left},        {1000, 700, "EDNo", Align::Right},
    {1750, 850, "EDDate", Align::Left},      {2600, 1050, "EDAuthor", Align::Left},
    {3650, 600, "№ док", Align::Right},      {4300, 1100, "Сумма", Align::Right},
    {5450, 1200, "Плательщик", Align::Left}, {6650, 1118, "Получатель", Align::Left}};

// Formats whole kopecks without floating point; the two-digit remainder keeps its leading zero, so
// 123405 gives 1234.05.
std::string eidSumText(int64_t kop) {
    char b[40];
    std::snprintf(b, sizeof b, "%lld.%02lld", static_cast<long long>(kop / 100),
                  static_cast<long long>((kop < 0 ? -kop : kop) % 100));
    return b;
}

std::string dmy(int32_t date) {
    return dateText(date, "@d06.", true);
}

std::string hms(int32_t time) {
    const Hms t = hmsFromClock(time);
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return b;
}

void heads(Page& p, int y) {
    for (const Col& c : kCols)
        p.text(c.x, y, c.w, kRow, c.head, kBold, c.align);
    p.line(kLeft, y + kRow, kRight, y + kRow);
}

} // namespace

report::Report PacketEidPrint::build(cUFEBC& u, const gPacket& head,
                                     const std::vector<tqED1__>& items) {
    report::Report r;
    r.title = "Пакет PacketEID";
    std::string author = head.SZEDAUTHOR.str(), receiver = head.SZEDRECEIVER.str();
    // A name carried by the packet wins; the lookup by code runs only for an empty one.
    if (author.empty())
        DayServices::mGetNameByUIS(u, head.EDAUTHOR.view(), author);
    if (receiver.empty())
        DayServices::mGetNameByUIS(u, head.EDRECEIVER.view(), receiver);

    // The items of the packet are those read from its file.
    std::vector<const tqED1__*> own;
    // Summed in kopecks as an integer, so the total has no rounding error. The list holds pointers
    // into items, which must stay unchanged while the pages are built.
    int64_t total = 0;
    for (const tqED1__& e : items)
        if (e.GFILEPOS.ID == head.GFILEPOS.ID) {
            own.push_back(&e);
            total += e.SUM.v;
        }

    Page* p = &r.addPage();
    int y = kTop;
    p->text(kLeft, y, kRight - kLeft, 300, "Пакет PacketEID", kTitle, Align::Center);
    y += 400;
    // The packet's file: its own name, else the day's file with its identifier.
    std::string file = head.GFILEPOS.SZFN.str();
    // The day's files are searched only when the packet has no file name but does have a file
    // identifier.
    if (file.empty() && head.GFILEPOS.ID != 0 && u.PQFILES)
        for (const tqDayFile& f : *u.PQFILES)
            if (f.ID == head.GFILEPOS.ID)
                file = f.SZFILE.str();
    const std::pair<const char*, std::string> header[] = {
        {"Файл:", file},
        {"Номер:", std::to_string(head.EDNO)},
        {"Дата:", head.EDDATE ? dmy(head.EDDATE) : std::string()},
        {"Отправитель:", head.EDAUTHOR.str() + "  " + author},
        {"Получатель:", head.EDRECEIVER.str() + "  " + receiver}};
    for (const auto& [label, value] : header) {
        p->text(kLeft, y, 1200, kRow, label, kBold);
        p->text(kLeft + 1200, y, kRight - kLeft - 1200, kRow, value, kBody);
        y += kRow;
    }
    y += kRow;
    heads(*p, y);
    y += kRow + 40;
    for (const tqED1__* e : own) {
        // Three rows are kept free at the foot. A row is drawn at 10433 at the lowest, which
        // leaves y at 10623, so the count and total line at 10703 still ends above kBottom.
        if (y + kRow > kBottom - 3 * kRow) {
            // From here on drawing goes to the new page, so p and y must change together, and the
            // headings come before the next row.
            p = &r.addPage();
            y = kTop;
            heads(*p, y);
            y += kRow + 40;
        }
        const std::string cells[] = {"ED" + std::to_string(e->ED_TYPE),
                                     std::to_string(e->EDNO),
                                     e->EDDATE ? dmy(e->EDDATE) : std::string(),
                                     e->EDAUTHOR.str(),
                                     std::to_string(e->ACCDOCNO),
                                     eidSumText(e->SUM.v),
                                     e->PAYERNAME.str(),
                                     e->PAYEENAME.str()};
        for (std::size_t c = 0; c < std::size(kCols); ++c)
            p->text(kCols[c].x, y, kCols[c].w, kRow, cells[c], kBody, kCols[c].align);
        y += kRow;
    }
    p->line(kLeft, y + 20, kRight, y + 20);
    y += 80;
    p->text(kLeft, y, 3000, kRow, "Количество: " + std::to_string(own.size()), kBold);
    // The box ends at 3650 + 1750 = 5400, the right edge of the amount column, so the total lines
    // up under the amounts.
    p->text(3650, y, 1750, kRow, "Итого: " + eidSumText(total), kBold, Align::Right);
    y += kRow * 2;
    fs::Info info;
    // The arrival line depends on the file still being found under this name; otherwise the report
    // simply ends with the totals.
    if (!file.empty() && fs::stat(file, info).ok())
        p->text(kLeft, y, kRight - kLeft, kRow,
                "Файл получен: " + dmy(info.date) + " " + hms(info.time), kBody);
    return r;
}

int PacketEidPrint::mPrintPacketEID(cUFEBC& u, const gPacket& head,
                                    const std::vector<tqED1__>& items) {
    // The result is 0 whether or not anything was printed, so callers cannot tell a refused setup
    // from it.
    if (u.mInit() != 0)
        return 0;
    RnpReports::print(build(u, head, items), "Пакет PacketEID");
    return 0;
}

} // namespace tq
