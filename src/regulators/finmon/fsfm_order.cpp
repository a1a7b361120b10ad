/*
 * Builds and prints the paper orders that accompany financial-monitoring DBF files. Printing
 * starts from a sent record or straight from a path: the kind of file picks the reader and the
 * layout, the layout fills a report, and the setup window decides whether it is shown. The three
 * layouts share one header, one wrapping table row and one signature footer. Messages about bad
 * files are shown where the problem is found, and the return codes only tell the callers whether
 * to go on.
 */
#include "regulators/finmon/fsfm_order.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/core/fsfm_file_kind.h"
#include "exchange/core/journal_records.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/report_order_sheet.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace tq::modules::finmon {

namespace {

// One row of the order's fixed-pitch table: each cell in its column, a value longer than its
// column going on in the same column on the lines below, the last text after the columns.
// Nothing of a value is cut.
using Cells = std::vector<std::pair<std::string, std::size_t>>;
void row(report::OrderSheet& sheet, const Cells& cells, const std::string& last = {}) {
    std::size_t lines = 1;
    // Rounds up to whole lines: 45 characters in a column of 30 give (45 + 29) / 30 = 2. The row
    // is as tall as its longest cell, and at least one line even if all cells are empty.
    for (const auto& [text, width] : cells)
        lines = std::max(lines, (text.size() + width - 1) / std::max<std::size_t>(width, 1));
    for (std::size_t i = 0; i < lines; ++i) {
        std::string out;
        for (const auto& [text, width] : cells) {
            // A cell that has run out gives an empty piece, which is still padded to its width so
            // that the columns to its right stay aligned.
            std::string part = i * width < text.size() ? text.substr(i * width, width) : "";
            part.resize(width, ' ');
            out += part + " ";
        }
        // The last text has no column of its own, so it is written once, unwrapped, on the first
        // line.
        if (i == 0)
            out += last;
        sheet.lines(std::string(trimRight(out)));
    }
}

std::string money(const decimal<15, 2>& v, bool blankZero) {
    return blankZero ? v.textOrBlank() : v.text();
}

// The header of an order: its two lines, the date in words, the stamp and the count.
void header(cEXD& exd, report::OrderSheet& sheet, const char* second, int32_t date,
            std::string_view printed, std::size_t count) {
    const int line = report::OrderSheet::kLine;
    sheet.heading("Отчет ответственного сотрудника", line * 10);
    sheet.heading(second, line * 8);
    // Without the PCIO object the date is printed in figures instead of words.
    sheet.lines(exd.PCIO ? exd.PCIO->mDate2Words(date, 3) : dateText(date, "@d06."));
    sheet.lines("Распечатано: " + std::string(printed));
    sheet.lines("Записей: " + std::to_string(count));
    sheet.skip(line / 2);
}

// The footer bands: each printed when one of its lines is set.
void footer(report::OrderSheet& sheet, const std::array<std::string, 6>& s, bool joined) {
    const int line = report::OrderSheet::kLine;
    // A line of blanks counts as unset, so a setting can be emptied with spaces.
    auto set = [](const std::string& a) { return !std::string(trim(a)).empty(); };
    sheet.skip(line);
    auto band = [&](std::initializer_list<std::size_t> which) {
        bool any = false;
        for (std::size_t i : which)
            any = any || set(s[i]);
        if (!any)
            return;
        // Once one line of a band is set, all its lines are printed, blank ones included, so the
        // others keep their places.
        for (std::size_t i : which)
            sheet.lines(s[i]);
        sheet.skip(line);
    };
    if (joined) {
        band({0, 1, 2, 3});
        band({4, 5});
    } else {
        band({0, 1});
        band({2, 3});
        band({4});
        band({5});
    }
}

} // namespace

// The position in the array is what footer goes by: 0 and 1 belong to the first signer, 2 and 3 to
// the second, 4 and 5 stand alone. Reordering these would pair the wrong lines.
std::array<std::string, 6> mGetRaspFSFM_Signers(cEXD& exd) {
    return {exd.mGetIniValue("RaspFSFM_FIO1_1", "Президент"),
            exd.mGetIniValue("RaspFSFM_FIO1_2", "КБ \"БАНК\" ООО ______________________________ /"),
            exd.mGetIniValue("RaspFSFM_FIO2_1", ""),
            exd.mGetIniValue("RaspFSFM_FIO2_2",
                             "Начальник УФМ           ______________________________ /"),
            exd.mGetIniValue("RaspFSFM_FIO3",
                             "Отчет сформировал           ______________________________ /"),
            exd.mGetIniValue("RaspFSFM_FIO4",
                             "Отчет отправил              ______________________________ /")};
}

report::Report fsfmOrder321(cEXD& exd, const Queue<tq321Row>& rows, int32_t date,
                            std::string_view printed) {
    report::Report r;
    r.title = "Распоряжение об отправки ФСФМ";
    report::OrderSheet sheet(r);
    header(exd, sheet, "об направлении сведений в уполномоченный орган", date, printed,
           rows.records());
    sheet.lines("Порядковый номер сведений | Дата представления сведений | Номер платежного "
                "документа | Дата платежного документа");
    sheet.lines("Сведения о лице, совершающим операцию с денежными средствами или иным имуществом");
    sheet.lines("Сведения о получателе по операции с денежными средствами или иным имуществом");
    sheet.lines("Сумма операции в руб. эквиваленте | Доп. код | Код вида операции");
    // The names go through the same row function and widths as the data. The seven cells and their
    // gaps take 123 characters, so "DopV", given as the last text, stands right over the eighth
    // data column.
    row(sheet,
        {{"Numb_p", 10},
         {"Date_p", 10},
         {"NumPayD", 10},
         {"DatePayD", 10},
         {"NameU0", 30},
         {"NameU3", 30},
         {"Sume", 16}},
        "DopV");
    for (const tq321Row& x : rows)
        row(sheet,
            {{std::to_string(int64_t(x.NUMB_P)), 10},
             {dateText(x.DATE_P), 10},
             {std::to_string(int64_t(x.NUM_PAY_D)), 10},
             {dateText(x.DATE_PAY_D), 10},
             {std::string(trimRight(x.NAMEU0.str())), 30},
             {std::string(trimRight(x.NAMEU3.str())), 30},
             {money(x.SUME, false), 16},
             {x.DOP_V.str(), 10}},
            x.VO.str());
    footer(sheet, mGetRaspFSFM_Signers(exd), false);
    return r;
}

report::Report fsfmOrderRefuse(cEXD& exd, const Queue<tqFz115Refuse>& rows, int32_t date,
                               std::string_view printed) {
    report::Report r;
    r.title = "Распоряжение об отправки ФСФМ 3041-У";
    report::OrderSheet sheet(r);
    header(exd, sheet, "об направлении сведений в уполномоченный орган согласно 3041-У", date,
           printed, rows.records());
    // Headings wrap like values: the one over the 3-character column runs on downwards, making
    // this heading several lines tall.
    row(sheet,
        {{"Номер", 10},
         {"Дата", 10},
         {"операции", 3},
         {"Тип", 14},
         {"Код основания", 30},
         {"Наименование клиента", 30},
         {"Сумма операции", 16},
         {"в валюте ее проведения", 6},
         {"Назначение платежа", 30}},
        "Дополнительная информация");
    // Two cells of 10 with their gaps take 22 characters, which puts "Action" at the start of the
    // third column.
    row(sheet, {{"Numb_p", 10}, {"Date_p", 10}}, "Action");
    // The sum is printed blank when it is zero, unlike in the 321 order, where a zero is written
    // out.
    for (const tqFz115Refuse& x : rows)
        row(sheet,
            {{std::to_string(x.NUMB_P), 10},
             {dateText(x.DATE_P), 10},
             {std::to_string(x.LACTION), 3},
             {std::string(trimRight(x.SZACTION.str())), 14},
             {std::to_string(x.PART) + " " + std::string(trimRight(x.SZPART.str())), 30},
             {std::string(trimRight(x.NAMEU.str())), 30},
             {money(x.SUM, true), 16},
             {x.CURREN.str(), 6},
             {std::string(trimRight(x.DESCR.str())), 30}},
            x.PRIM.str());
    footer(sheet, mGetRaspFSFM_Signers(exd), true);
    return r;
}

report::Report fsfmOrderCheck(cEXD& exd, const Queue<tqFz115Check>& rows, int32_t date,
                              std::string_view printed) {
    report::Report r;
    r.title = "Распоряжение об отправки ФСФМ 3063-У";
    report::OrderSheet sheet(r);
    header(exd, sheet, "об направлении сведений в уполномоченный орган согласно 3063-У", date,
           printed, rows.records());
    sheet.lines("Порядковый номер сведений | Дата представления сведений | Действие | Дата "
                "окончания проведения: предыдущей, текущей проверки | Кол-во физлиц, юрлиц | "
                "Описание");
    // The first four cells and their gaps take 56 characters, so "Date_TP" stands over the fifth
    // column. The two counts after it are named only in the line of text above.
    row(sheet, {{"Numb_p", 10}, {"Date_p", 10}, {"Action", 22}, {"Date_PP", 10}}, "Date_TP");
    for (const tqFz115Check& x : rows)
        row(sheet,
            {{std::to_string(x.NUMB_P), 10},
             {dateText(x.LDATE_P), 10},
             {std::to_string(x.ACTION) + " " + std::string(trimRight(x.SZACTION.str())), 22},
             {dateText(x.LDATE_PP), 10},
             {dateText(x.LDATE_TP), 10},
             {std::to_string(x.KOL11), 8},
             {std::to_string(x.KOL12), 8}},
            x.DESCR.str());
    footer(sheet, mGetRaspFSFM_Signers(exd), false);
    return r;
}

// Returns 0 with the report filled, -1 when the file is missing or cannot be read, and -2 when
// there is nothing to print and the user has already been told why.
int fsfmOrderOfFile(cEXD& exd, std::string_view path, int32_t date, report::Report& out) {
    const std::string p(path);
    const int32_t type = cEXD::mGetFSFMFileKind(p);
    if (type == 3) {
        message("Распоряжение не напечатано",
                "Для файлов блокировки средств 3063-У распоряжение не печатается: " + p +
                    "||Подробности: В разработке...|Печать Block_3063U");
        return -2;
    }
    // Rejecting other kinds here is what lets the last branch below take kind 4 without testing
    // for it.
    if (type != 1 && type != 2 && type != 4) {
        message("Распоряжение не напечатано",
                "Тип DBF (" + std::to_string(type) + ") нераспознан " + p);
        return -2;
    }
    if (!fs::exists(p)) {
        message("Распоряжение не напечатано", "DBF Файл не найден: " + p);
        return -1;
    }
    // The time printed is the time the order is printed.
    const std::string printed = dateText(today(), "@d06.") + " " + dateText(clockNow(), "@t04");
    // Returning the code from the helper lets each branch show the message and leave in one
    // statement. Its argument only names the list in the details.
    auto empty = [](const char* list) {
        message("Распоряжение не напечатано",
                std::string("В файле нет записей.||Подробности: records(") + list + ") = 0");
        return -2;
    };
    if (type == 1) {
        Queue<tq321Row> rows;
        // A failed read shows no message here; the -1 is left for the caller to act on.
        if (mFZ115_Read321(rows, p) != 0)
            return -1;
        if (rows.empty())
            return empty("pqDBF_FSFM");
        out = fsfmOrder321(exd, rows, date, printed);
    } else if (type == 2) {
        Queue<tqFz115Refuse> rows;
        if (mFZ115_ReadRefuse(rows, p) != 0)
            return -1;
        if (rows.empty())
            return empty("pqDBF_FSFM_Refuse");
        out = fsfmOrderRefuse(exd, rows, date, printed);
    } else {
        Queue<tqFz115Check> rows;
        if (mFZ115_ReadCheck(rows, p) != 0)
            return -1;
        if (rows.empty())
            return empty("pqDBF_FSFM_Check");
        out = fsfmOrderCheck(exd, rows, date, printed);
    }
    return 0;
}

int mPrint_FSFM_ByDbfType(cEXD& exd, std::string_view path, int32_t date) {
    report::Report r;
    const int rc = fsfmOrderOfFile(exd, path, date, r);
    // The -2 cases have had their message, so they count as handled and become 0. Only a missing
    // or unreadable file reaches the caller as -1.
    if (rc != 0)
        return rc == -1 ? -1 : 0;
    std::string printer;
    int32_t copies = 1, preview = 1;
    // A zero from the setup window ends the call as a normal outcome, with nothing shown.
    if (exd.mPrintSetupWindow(r.title, printer, copies, preview) == 0)
        return 0;
    // When no window object is bound the report is dropped and the result is still 0.
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mShowReportOn(r, printer, copies, preview);
    return 0;
}

// Finds the file behind a sent record and hands it on for printing. It returns 0 throughout, the
// result of the printing included, so a caller cannot tell from it whether anything was printed.
int mPrintFsfmSent(cEXD& exd, int32_t idSent) {
    ZN_EXDSent s;
    // Id 0 is turned away before the journal is asked, and a record that comes back with id 0 also
    // counts as not found.
    if (idSent == 0 || exd.journal().mGet_EXDSent_ByID(s, idSent) != 0 || s.ID == 0) {
        message("Распоряжение не напечатано",
                "Запись в Sent по ID =  " + std::to_string(idSent) + " не найдена.|Пропускаем!",
                Icon::Warning);
        return 0;
    }
    const std::string name(trimRight(s.OKUD.view()));
    // The record's name is a file of the archive folder only.
    if (!fs::isPlainName(name)) {
        message("Распоряжение не напечатано", "Недопустимое имя файла " + name, Icon::Warning);
        return 0;
    }
    // The record's own date, not today's, both fills the folder mask and is printed on the order.
    const int32_t date = intake::dateOf8(s.DTMO.view());
    std::string mask;
    exd.mGetFSFMArhMask(s.ID_List, mask);
    std::string folder = exd.mExpandTokens(mask, s.ID_List, 0, date);
    // An empty folder stays empty, and the path is then the bare file name.
    if (!folder.empty())
        folder = fs::withBackslash(folder, fs::kBackslash);
    mPrint_FSFM_ByDbfType(exd, folder + name, date);
    return 0;
}

} // namespace tq::modules::finmon
