/*
 * Turns the list of deal-passport files into a printed order for signature. The list is first
 * reduced to transport files and marked files, then the transport files receive their counts, and
 * the rows are laid out as a report. The printing method ties these steps together and stops early
 * when there is nothing to print or the print options return 0.
 */
#include "regulators/customs/deal_passports/ps_send_order.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_sent_windows.h"
#include "platform/report_order_sheet.h"
#include "platform/ui_port.h"
#include "regulators/customs/fts_ps_list.h"

#include <cstdio>

namespace tq::modules::customs {

namespace {

const char* const kTitle = "Распоряжение об отправке ФТС";

// Cuts or pads to exactly the given width, so that the next column starts at the same place in
// each line.
std::string column(const std::string& text, std::size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

} // namespace

std::vector<PsOrderRow> psSendOrderRows(const Queue<tqFtsPs>& list) {
    std::vector<PsOrderRow> rows;
    for (const tqFtsPs& r : list) {
        const bool transport = cExdFtsPsList::folderRow(r);
        // The level may carry either sign, so both 2 and -2 count as a file row.
        const bool chosen = (r.LLEVEL == 2 || r.LLEVEL == -2) && r.M.view() == "*";
        if (!transport && !chosen)
            continue;
        rows.push_back(
            {transport ? 1 : 2, r.SZFN.str(), r.SZOPER.str(), r.SZDATE.str(), r.SZCLIENT.str(), 0});
    }
    // From the end: each transport file gets the chosen files counted below it.
    int32_t count = 0;
    // Walking backwards, the files are met before the transport file they belong to. For rows T1,
    // a, b, T2, c the count reaches 1 at c and goes to T2, restarts at 0, reaches 2 at a and goes
    // to T1.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->level == 2) {
            ++count;
        } else {
            it->count = count;
            count = 0;
        }
    }
    return rows;
}

report::Report psSendOrderReport(const std::vector<PsOrderRow>& rows) {
    report::Report r;
    r.title = kTitle;
    report::OrderSheet sheet(r);
    const int line = report::OrderSheet::kLine;
    sheet.heading("Распоряжение об отправке в ФТС", line * 4);
    for (const PsOrderRow& row : rows) {
        if (row.level == 1) {
            char count[16];
            std::snprintf(count, sizeof count, "%03d", row.count);
            sheet.skip(line / 2);
            sheet.lines("Транспортный файл: " + column(row.file, 40) + " Кол-во: " + count);
            sheet.lines(column("Файл", 42) + "Дата");
            sheet.lines("    " + column("Операция", 30) + "Клиент");
            continue;
        }
        // A line holds some 68 characters: each file takes two.
        sheet.lines(column(row.file, 42) + row.date);
        sheet.lines("    " + column(row.operation, 30) + row.client);
    }
    sheet.skip(line);
    sheet.lines("Исполнитель:        ____________________");
    sheet.lines("Главный бухгалтер:  ____________________");
    return r;
}

int mPrintSendOrder(cEXD& exd, const Queue<tqFtsPs>& list) {
    if (exd.mInit() != 0 || list.empty())
        return 0;
    const std::vector<PsOrderRow> rows = psSendOrderRows(list);
    if (rows.empty()) {
        message("", "Нет отмеченных записей для печати");
        return 0;
    }
    std::string printer;
    int32_t copies = 1, preview = 1;
    if (exd.mPrintSetupWindow(kTitle, printer, copies, preview) == 0)
        return 0;
    // With no sent windows bound the report is not built, and the result is 0 all the same.
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mShowReportOn(psSendOrderReport(rows), printer, copies, preview);
    return 0;
}

} // namespace tq::modules::customs
