// Sending orders of sent records, the tax-service sending order's pages, and two small
// services: the choice of a sub-folder by mask and the blank normalising of TNAME elements.
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_sent_view.h"
#include "exchange/core/exd_sent_windows.h"

#include "common/files_queue.h"
#include "common/misc.h"
#include "common/tcio.h"
#include "exchange/core/exd_windows.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/report_order_sheet.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdio>

namespace tq {

namespace {

// "Модуль ... не подключен": what a print of a regulator module shows until it is part of
// the program.
void notAvailable(std::string_view caption, std::string_view what) {
    message(caption, std::string(what) + "|Модуль не подключен", Icon::Warning);
}

} // namespace

// Walks from the Sent record to its List form and then picks the printer by form type: a module's
// own order printer first, then the kind of sent records the form type keeps. A missing record
// ends the walk with a message. The code below returns 0 on every path, printed or not, so a
// different result can only come from the module's printer.
int cEXD::mPrintRaspByID(int32_t idSent) {
    mInit();
    // An idSent of 0 skips the query and leaves the queue empty, so it ends in the same "not
    // found" message as an unknown ID.
    Queue<ZN_EXDSent> one;
    if (idSent != 0)
        journal().mFill_qSent_ByIDs(idSent, one);
    if (one.empty()) {
        message("Распоряжение не напечатано",
                "Запись в Sent по ID =  " + std::to_string(idSent) + " не найдена.|Пропускаем!",
                Icon::Warning);
        return 0;
    }
    // Queue records count from 1, so one[1] is the first. The copy is used down to the end of the
    // method.
    const ZN_EXDSent s = one[1];
    ZN_EXDList form;
    journal().mGet_EXDList_rec(form, s.ID_List);
    if (form.ID == 0) {
        message("Распоряжение не напечатано",
                "Запись в List по ID =  " + std::to_string(s.ID_List) + " не найдена.|Пропускаем!",
                Icon::Warning);
        return 0;
    }
    // A module that owns the form type prints its own sending orders.
    if (ExdFormAction print = modules().sendingOrder(form.lType))
        return print(*this, idSent);
    const int32_t reportDate = journalDateValue(s.DTMO.view());
    const ExdSentRecords kept = modules().formTypeTraits(form.lType).sentRecords;
    if (kept == ExdSentRecords::Fsfm) {
        std::string mask;
        mGetFSFMArhMask(s.ID_List, mask);
        // The name to classify is the form's archive mask with its tokens expanded for the report
        // date, followed by the record's OKUD. The kind found for that name selects the message.
        std::string file = mExpandTokens(mask, s.ID_List, 0, reportDate, 1024) + s.OKUD.str();
        int kind = mGetFSFMFileKind(file);
        if (kind == 1 || kind == 2 || kind == 4)
            notAvailable("mPrintRaspByID", "Печать распоряжения ФСФМ " + file);
        else if (kind == 3)
            message("Печать распоряжения", "В разработке...|Печать Block_3063U", Icon::Information);
        else
            message("Распоряжение не напечатано",
                    "Тип DBF (" + std::to_string(kind) + ") нераспознан " + file, Icon::Warning);
        return 0;
    }
    // Past this check only form types that keep Accounts records remain; the GF and receipt steps
    // below rely on that.
    if (kept != ExdSentRecords::Accounts) {
        message("Распоряжение не напечатано",
                "Тип " + std::to_string(form.lType) +
                    " не определен для печати распоряжения. ID = " + std::to_string(idSent),
                Icon::Warning);
        return 0;
    }
    // The GF record is required before receipts are looked at: without it nothing prints, even if
    // the journal holds receipts for this ID.
    Queue<ZN_EXDGF> gf;
    journal().mFill_qGF_ByID(s.ID_GF, gf);
    if (gf.empty()) {
        message("Распоряжение не напечатано",
                "Запись в GF по ID =  " + std::to_string(s.ID_GF) + " не найдена.|Пропускаем!",
                Icon::Warning);
        return 0;
    }
    std::string base = gf[1].szFN.str();
    // Cuts at the first dot, not the last: "AB.12.xml" gives "AB". A name without a dot stays
    // whole, because substr accepts npos as the length.
    base = base.substr(0, base.find('.'));
    Queue<tqFnsRasp> list;
    Queue<tqKvtText> receipts;
    journal().mFill_qKVT_BySent(idSent, receipts);
    // Only receipts of type 3 become order pages, each with its stored name and text. If there is
    // at least one, the disk is not searched.
    for (const tqKvtText& k : receipts)
        if (k.lTypeKVT == 3) {
            tqFnsRasp e;
            e.SZFN = k.szKVT.view();
            e.SZTEXT = k.szText.str();
            list.add(e);
        }
    if (list.empty()) {
        // With no save folder configured the fallback search has nowhere to look, and the method
        // ends without a message.
        if (SZFNSSAVEPATH.view().empty())
            return 0;
        std::string folder = SZFNSSAVEPATH.str();
        folder = fs::withBackslash(folder, fs::kBackslash);
        folder += dateText(reportDate, "@d10\\", true) + "\\" + base + "\\";
        std::string mask = "*" + s.OKUD.str() + ".???";
        // The listing's status is dropped on purpose: a folder that cannot be listed leaves the
        // vector empty and is reported below as no files found.
        std::vector<fs::Entry> found;
        (void)fs::list(folder, found, mask);
        for (const fs::Entry& f : found)
            if (!(f.info.attrib & fs::AttrDirectory)) {
                // An entry found on disk carries only its full path; its text stays unset, unlike
                // an entry made from a receipt.
                tqFnsRasp e;
                e.SZFN = folder + f.name;
                list.add(e);
            }
        if (list.empty()) {
            message("Распоряжение не напечатано", "Файлов по маске не найдено|" + folder + mask,
                    Icon::Warning);
            return 0;
        }
    }
    // The first entry alone decides how the whole list is printed. Its name is upper-cased so that
    // ".xml" matches too, and ".XML" counts anywhere in the name, not just at the end.
    std::string first = list[1].SZFN.str();
    std::transform(first.begin(), first.end(), first.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    if (first.find(".XML") == std::string::npos) {
        // The message checker of the 311-P module fills the account fields and the checks;
        // without it the order is printed from what the journal holds.
        return mPrint_FNS_Rasp(list, 0);
    }
    notAvailable("mPrintRaspByID", "Печать распоряжения 311-П (XML) " + list[1].SZFN.str());
    return 0;
}

// Lays out one order per list entry, or just entry number `current` (from 1) when currentOnly is
// nonzero. If `current` matches no entry, the report holds its title and no orders.
report::Report cEXD::mFNS_RaspReport(const Queue<tqFnsRasp>& list, int32_t currentOnly,
                                     std::size_t current) {
    report::Report r;
    r.title = "Распоряжение об отправке ФНС";
    report::OrderSheet sheet(r);
    const int line = report::OrderSheet::kLine;
    for (std::size_t i = 1; i <= list.records(); ++i) {
        if (currentOnly && i != current)
            continue;
        const tqFnsRasp& e = list[i];
        sheet.heading("Распоряжение об отправке в ФНС", line * 8);
        sheet.lines("Счет:      " + intake::groupedAccount(e.SZACC.view()));
        sheet.lines("Название:  " + e.SZACCNAME.str());
        sheet.lines("Операция:  " + e.SZOPER.str());
        sheet.skip(line / 2);
        sheet.lines("Файл:      " + e.SZFN.str());
        sheet.lines(e.SZTEXT);
        // The checks block appears only when there is check text; level 3 heads it as warnings,
        // any other level as errors.
        if (!e.SZCHECK.empty()) {
            sheet.skip(line / 2);
            sheet.lines(e.LLEVEL == 3 ? "Предупреждения:" : "Ошибки:");
            sheet.lines(e.SZCHECK);
        }
        sheet.skip(line);
        sheet.lines("Исполнитель:        ____________________");
        sheet.lines("Главный бухгалтер:  ____________________");
        sheet.skip(line * 2);
    }
    return r;
}

// Asks for the print options first and builds the report only if the operator did not cancel. The
// result is 0 in every case, so it does not tell a caller whether anything was shown.
int cEXD::mPrint_FNS_Rasp(const Queue<tqFnsRasp>& list, int32_t currentOnly, std::size_t current) {
    if (list.empty())
        return 0;
    std::string printer;
    int32_t copies = 1, preview = 1;
    if (mPrintSetupWindow("Распоряжение об отправке ФНС", printer, copies, preview) == 0)
        return 0;
    report::Report r = mFNS_RaspReport(list, currentOnly, current);
    // What the operator chose in the print options is where the preview prints.
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mShowReportOn(r, printer, copies, preview);
    return 0;
}

// Returns 1 with the folder's bare name in `result`, or 0 with `result` empty. No match gives a
// message, one match is taken without asking, and several go to the selection window if one is
// bound.
int cEXD::mSelectFolderByMask(std::string_view baseFolder, std::string_view mask,
                              std::string& result) {
    result.clear();
    std::string base(baseFolder);
    base = fs::withBackslash(base, fs::kBackslash);
    std::vector<fs::Entry> all;
    (void)fs::list(base, all, mask);
    // The three vectors run in parallel: index i in each describes the same folder, so they must
    // be filled together.
    std::vector<std::string> names;
    std::vector<int32_t> dates, times;
    for (const fs::Entry& e : all)
        if ((e.info.attrib & fs::AttrDirectory) && e.name != "." && e.name != "..") {
            names.push_back(e.name);
            dates.push_back(e.info.date);
            times.push_back(e.info.time);
        }
    if (names.empty()) {
        message("Папка не найдена",
                "Папок по маске \"" + std::string(mask) + "\"|не найдено|путь: \"" +
                    std::string(baseFolder) + "\"",
                Icon::Warning);
        return 0;
    }
    if (names.size() == 1) {
        result = names[0];
        return 1;
    }
    ExdSentWindows* w = ExdSentWindows::bound();
    if (!w)
        return 0;
    result = w->mSelectFolderWindow(baseFolder, mask, names, dates, times);
    return result.empty() ? 0 : 1;
}

// Rewrites the text of each TNAME element without changing the file's length: blanks removed from
// a name are put back after its end tag, so everything behind keeps its offset.
int cEXD::mFixTNameBlanks(std::string_view path) {
    std::string text;
    if (!fs::readAll(path, text)) {
        message("Имена в файле не исправлены", "Файл не найден|" + std::string(path),
                Icon::Warning);
        return 0;
    }
    const std::string open = "<TNAME>", close = "</TNAME>";
    std::size_t pos = 0;
    while (true) {
        std::size_t a = text.find(open, pos);
        // An opening tag with no end tag after it stops the loop the same way; the text from there
        // on stays as it was, and earlier fixes are still written.
        if (a == std::string::npos)
            break;
        std::size_t from = a + open.size();
        std::size_t b = text.find(close, from);
        if (b == std::string::npos)
            break;
        std::size_t to = b + close.size();
        // The span covers the name and its end tag but not the opening tag. For "<TNAME>  A   B
        // </TNAME>" it is 16 characters: 8 of name and 8 of tag.
        std::string span = text.substr(from, to - from);
        std::string squeezed;
        for (char c : trimLeft(span)) {
            // Keeps the first of a run of spaces and drops the rest. The end tag contains no
            // spaces, so it passes through whole and can be found again below.
            if (c == ' ' && !squeezed.empty() && squeezed.back() == ' ')
                continue;
            squeezed += c;
        }
        // Blanks before the end tag go too; the span keeps its length with blanks after it.
        std::size_t tag = squeezed.rfind(close);
        std::string content(trimRight(squeezed.substr(0, tag)));
        std::string fixed = content + close;
        // The subtraction is unsigned and relies on `fixed` never being longer than the span,
        // which holds because characters were only removed. In the example "A B</TNAME>" is 11
        // long and gets 5 blanks.
        fixed.append(span.size() - fixed.size(), ' ');
        text.replace(from, span.size(), fixed);
        // Continues right after the moved end tag, before the added blanks: from + 3 + 8 in the
        // example. Positions stay valid because the replacement had equal length.
        pos = from + content.size() + close.size();
    }
    // The file is written back even when no name needed a change; the message box is the only sign
    // of success or failure, as the result is 0 either way.
    if (Status st = fs::writeAtomic(path, text); !st)
        message("Имена в файле не исправлены",
                "Файл " + std::string(path) + " не записан: " + failureText(st), Icon::Error);
    else
        message("Все", "Имена в файле исправлены: " + std::string(path), Icon::Information);
    return 0;
}

} // namespace tq
