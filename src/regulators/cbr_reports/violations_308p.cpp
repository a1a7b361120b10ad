/*
 * Turns the text of a currency-violation file into one header and a queue of violation records,
 * then lays both out as a printed dispatch order. The reader goes line by line, picks a segment by
 * its first three characters and sorts its elements by their two-character codes. Consecutive CES
 * segments with the same identifier build up one open record, which joins the queue when another
 * identifier or the UNT segment comes. The report builder takes the filled header and queues
 * without changing them, and the print calls put the options window before it and the preview
 * after it.
 */
#include "regulators/cbr_reports/violations_308p.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_sent_windows.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/report_lines.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/cbr_reports/report_dates.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tq::modules::cbr_reports {

namespace {

// The elements of a segment: cut at its first "'", split at "+" into at most 31.
std::vector<std::string_view> elements(std::string_view line) {
    // Without an apostrophe find gives npos, and substr then keeps the whole line.
    // "CES1+01125_1+03USD'" becomes "CES1", "01125_1" and "03USD". mRead308P takes e[0] unchecked,
    // so the split has to give at least one field even for an empty line.
    return splitFields(line.substr(0, line.find('\'')), '+', 31, 254);
}

// CES1 "02" .. "71" and CES2 "02" .. "04" into the record; false for a code not known.
bool storeCes1(PQ308& r, std::string_view code, std::string_view v) {
    // The view is copied because atoi needs a terminated string. Text that is not a number becomes
    // 0 and ends in the default branch.
    const int c = std::atoi(std::string(code).c_str());
    switch (c) {
    // Accepted with nothing stored, so that it raises no warning: the identifier is taken by
    // mRead308P from the segment's second element.
    case 1:
        return true;
    case 2:
        r.DDATE = dateFromDmy(v);
        return true;
    case 3:
        r.SZVAL = v;
        return true;
    case 4:
        r.RSUM.setText(v);
        return true;
    case 5:
        r.SZREZ = v;
        return true;
    case 6:
        r.SZCLIENT = v;
        return true;
    case 7:
        r.SZINN = v;
        return true;
    case 8:
        r.F08 = v;
        return true;
    case 9:
        r.SZGNI = v;
        return true;
    case 10:
        r.F10 = v;
        return true;
    case 11:
        r.F11 = v;
        return true;
    case 12:
        r.SZJA = v;
        return true;
    case 13:
        r.SZPA = v;
        return true;
    case 14:
        r.F14 = v;
        return true;
    case 15:
        r.F15 = v;
        return true;
    case 16:
        r.F16 = v;
        return true;
    case 17:
        r.F17 = v;
        return true;
    case 18:
        r.F18 = dateFromDmy(v);
        return true;
    case 19:
        r.F19 = std::atoi(std::string(v).c_str());
        return true;
    case 41:
        r.F41 = dateFromDmy(v);
        return true;
    case 42:
        r.F42 = v;
        return true;
    case 43:
        r.F43 = dateFromDmy(v);
        return true;
    case 44:
        r.F44 = v;
        return true;
    case 71:
        r.F71 = v;
        return true;
    default:
        return false;
    }
}

// Fills the same record as storeCes1, so the legal basis lands beside its operation. Codes are
// compared as text, and one that is not listed leaves the record as it was, with no message.
void storeCes2(PQ308& r, std::string_view code, std::string_view v) {
    if (code == "02")
        r.SZLAW = v;
    else if (code == "03")
        r.DDATELAW = dateFromDmy(v);
    else if (code == "04")
        r.SZPOINT = v;
}

} // namespace

// Both outputs are emptied before reading, so a second file never adds to the first. The record r
// stays open across lines, because one violation is spread over several CES segments.
int mRead308P(std::string_view text, Queue<PQ308>& q, PG308& g) {
    g = PG308{};
    q.free();
    PQ308 r;
    int32_t reportDate = 0;
    bool first = true;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        // Parsing sees at most 1024 bytes of a line, while the position still moves on by the full
        // line, so the rest of a longer line is not mistaken for a new segment.
        const std::string_view line = text.substr(at, std::min<std::size_t>(end - at, 1024));
        // Skips the two bytes of the line break. On a last line without one this goes past the end
        // of the text, which ends the loop.
        at = end + 2;
        if (first) {
            // Thirteen is four characters of "UNB+" and nine Cyrillic letters, so the comparison
            // relies on text and literal both being in a one-byte code page.
            if (line.substr(0, 13) != "UNB+НАРУШЕНИЯ") {
                g = PG308{};
                return -1;
            }
            g.OKUD = "308P";
            first = false;
        }
        const std::vector<std::string_view> e = elements(line);
        const std::string_view tag = e[0].substr(0, 3);
        // Cuts "03USD" into code "03" and value "USD". The size test gives an empty value for a
        // short element, where substr(2) on fewer than two characters would throw.
        auto coded = [&](std::size_t i, std::string_view& code, std::string_view& value) {
            code = e[i].substr(0, 2);
            value = e[i].size() > 2 ? e[i].substr(2) : std::string_view();
        };
        if (tag == "DTM") {
            for (std::size_t i = 1; i < e.size(); ++i) {
                std::string_view c, v;
                coded(i, c, v);
                if (c == "01")
                    g.DATECREATE = dateFromDmy(v);
                else if (c == "02")
                    g.TIMECREATE = timeFromHms(v);
                else if (c == "03" && v.size() >= 6) {
                    // The first two characters are not used: "010324" gives month 3 and year 2024,
                    // stored as 1 March 2024. The test for six characters keeps both cuts inside
                    // the value.
                    const int m = std::atoi(std::string(v.substr(2, 2)).c_str());
                    const int y = 2000 + std::atoi(std::string(v.substr(4, 2)).c_str());
                    reportDate = dateFromYmd(y, m, 1);
                    g.DATEREPORT = reportDate;
                    g.SZDATEREPORT = tcIO().mDate2Words(reportDate, 7);
                } else if (c == "04")
                    g.RECS = std::atoi(std::string(v).c_str());
            }
            // Put together after the loop, so the date and time elements may come in either order.
            // Without a creation date the field stays empty.
            g.DTMF = g.DATECREATE ? dateYmd(g.DATECREATE) + timeHms(g.TIMECREATE, false) : "";
            if (reportDate) {
                const Ymd d = ymdFromDate(reportDate);
                // The first day of the month after the report month: March 2024 gives 1 April
                // 2024, and December 2024 gives 1 January 2025.
                g.DTMO = dateYmd(d.month == 12 ? dateFromYmd(d.year + 1, 1, 1)
                                               : dateFromYmd(d.year, d.month + 1, 1));
            }
        } else if (tag == "NAD") {
            for (std::size_t i = 1; i < e.size(); ++i) {
                std::string_view c, v;
                coded(i, c, v);
                if (c == "01")
                    g.SZBANKREG = v;
                else if (c == "02")
                    g.SZBANKC = v;
                else if (c == "03")
                    g.SZBANKBIC = v;
                else if (c == "04")
                    g.SZBANKNAME = v;
            }
            g.RNKO = g.SZBANKREG.view();
        } else if (tag == "STA") {
            for (std::size_t i = 1; i < e.size(); ++i) {
                std::string_view c, v;
                coded(i, c, v);
                if (c == "01")
                    g.SZPERSON = v;
                else if (c == "02")
                    g.SZPHONES = v;
            }
        } else if (tag == "UNH") {
            // Here the whole second element is the number, with no two-character code in front of
            // it.
            if (e.size() > 1)
                g.LCTRLSUM = std::atoi(std::string(e[1]).c_str());
        } else if (tag == "CES") {
            const std::string_view kind = e[0].substr(3);
            const int type = std::atoi(std::string(kind).c_str());
            if (type != 1 && type != 2) {
                message("", "Запись вида \"" + std::string(kind) +
                                "\" в файле не распознана и пропущена: ожидается 1 или "
                                "2.||Подробности: Неизвестный тип записи " +
                                std::string(kind),
                        Icon::Warning);
                // The open record is left alone, so later segments with its identifier still go
                // into it.
                continue;
            }
            int32_t id = 0;
            if (e.size() > 1) {
                // Drops the two-character code and all from the underscore on: "01125_2" gives
                // "125_2", then 125. Without an underscore the rest is taken whole.
                std::string_view idText = e[1].size() > 2 ? e[1].substr(2) : std::string_view();
                idText = idText.substr(0, idText.find('_'));
                id = std::atoi(std::string(idText).c_str());
            }
            // A changed identifier closes the open record and starts another. Segments of one
            // violation must therefore stand together: an identifier that returns later starts a
            // second record. Zero means that no record is open, and such a record is never queued.
            if (id != r.ID) {
                if (r.ID != 0)
                    q.add(r);
                r = PQ308{};
                r.ID = id;
            }
            for (std::size_t i = 2; i < e.size(); ++i) {
                std::string_view c, v;
                coded(i, c, v);
                if (type == 2)
                    storeCes2(r, c, v);
                else if (!storeCes1(r, c, v))
                    message("Файл 308-П",
                            "Код операции \"" + std::string(c) +
                                "\" не известен: его значение не прочитано, чтение файла "
                                "продолжается.||Подробности: 308p " + std::string(c),
                            Icon::Warning);
            }
        } else if (tag == "UNT") {
            // The last violation has no next identifier to push it into the queue, so UNT does it.
            // The reset below keeps a repeated UNT from adding it twice.
            if (r.ID != 0)
                q.add(r);
            r = PQ308{};
        }
    }
    // Reached with the flag still set only for an empty text, as a wrong first line has already
    // returned.
    if (first)
        return -1;
    return 0;
}

report::Report report308P(const PG308& g, const Queue<PQARJ_CONTENT>& content,
                          const Queue<tqFiles>& files, const Queue<PQ308>& q) {
    report::Report r;
    report::Lines p(r, "Распоряжение об отправке валютных нарушений");
    // Rows use a monospaced font, so the column widths in the format strings must agree between
    // headings and data.
    auto row = [&](const std::string& s) { p.mono(s, 9); };
    char b[512];
    p.title("Распоряжение об отправке");
    p.title("информации о нарушениях валютного законодательства РФ");
    p.gap();
    row("Банк: " + g.SZBANKNAME.str());
    row("Отчет за: " + g.SZDATEREPORT.str());
    row("Время создания: " + dateDmy(g.DATECREATE) + " " + timeHms(g.TIMECREATE));
    row("Записей: " + std::to_string(g.RECS));
    p.gap();
    // The five empty columns only pad the line, so that "Основание" stands above the column
    // "Зак.акт" of the next row.
    std::snprintf(b, sizeof b, "%-6s %-8s %-4s %15s %-30s %s", "", "", "", "", "", "Основание");
    row(b);
    std::snprintf(b, sizeof b, "%-6s %-8s %-4s %15s %-30s %-12s %-8s %s", "", "Дата", "Вал",
                  "Сумма", "Клиент", "Зак.акт", "от", "пункт");
    row(b);
    for (const PQ308& v : q) {
        // The precisions in %-30.30s and %-12.12s cut long names as well as padding short ones.
        // Without them a long client name would push the later columns aside.
        std::snprintf(b, sizeof b, "%-6d %-8s %-4s %15s %-30.30s %-12.12s %-8s %s", v.ID,
                      dateDmy(v.DDATE, true).c_str(), v.SZVAL.c_str(), v.RSUM.text().c_str(),
                      v.SZCLIENT.c_str(), v.SZLAW.c_str(), dateDmy(v.DDATELAW, true).c_str(),
                      v.SZPOINT.c_str());
        row(b);
    }
    if (!files.empty()) {
        p.gap();
        row("Список ЭВБК:");
        std::snprintf(b, sizeof b, "%-40s %-19s %12s", "Файл", "Дата", "Размер");
        row(b);
        for (const tqFiles& f : files) {
            const std::string name(trimRight(f.NAME.view()));
            std::snprintf(b, sizeof b, "%-40s %-10s %-8s %12d", name.c_str(),
                          dateDmy(f.DATE).c_str(), timeHms(f.TIME).c_str(), f.SIZE);
            row(b);
            // The whole content queue is searched for each file, so members print under their
            // archive whatever their order. Letter case and trailing blanks do not count in the
            // match.
            for (const PQARJ_CONTENT& c : content)
                if (upper1251(trimRight(c.SZARJ.view())) == upper1251(name))
                    row("    " + c.SZFN.str());
        }
    }
    p.gap();
    row("Исполнитель: " + g.SZPERSON.str());
    return r;
}

int mPrint308P(cEXD& exd, const PG308& g, const Queue<PQARJ_CONTENT>& content,
               const Queue<tqFiles>& files, const Queue<PQ308>& q) {
    std::string printer;
    int32_t copies = 1, preview = 1;
    // Zero from the options window ends the call before the report is built. The result is 0 here
    // too, so a caller cannot tell this from a shown report.
    if (exd.mPrintSetupWindow("Распоряжение об отправке валютных нарушений", printer, copies,
                              preview) == 0)
        return 0;
    const report::Report r = report308P(g, content, files, q);
    // With no window object bound the report is built but not shown, and the result is still 0.
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mShowReportOn(r, printer, copies, preview);
    return 0;
}

// With both file queues empty, report308P leaves out the whole "Список ЭВБК" section.
int mPrint308P_Short(cEXD& exd, const PG308& g, const Queue<PQ308>& q) {
    return mPrint308P(exd, g, Queue<PQARJ_CONTENT>(), Queue<tqFiles>(), q);
}

} // namespace tq::modules::cbr_reports
