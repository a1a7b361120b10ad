/*
 * Builds the list of account requests from files on disk and lays it out for printing.
 * mFNS211_FillFiles drives the work: it lists the files of a mask, has mFNS211_ReadRequest pick
 * the known keys from each text (split by mText2KeyValues), and puts "*" on entries whose file
 * name is not yet in the day's folder. That mark decides what mFNS211_ReportPages prints when it
 * is not asked for a single entry, and what mFNS211_MakeArchive sends.
 */
#include "regulators/tax_accounts/fns211_requests.h"

#include "common/crc32.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_sent_windows.h"
#include "exchange/engine/form/form_run.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/report_order_sheet.h"
#include "regulators/tax_accounts/fns211_list.h"
#include "regulators/tax_accounts/fns211_replies.h"

namespace tq::modules::tax_accounts {

namespace fns211_requests_detail {

// A request file is a few lines; anything larger is not read.
constexpr uint64_t kMaxRequest = 1u << 20;

// True when a file of the name lies in the folder or a folder below it (a few levels: each
// sending keeps its copies one level down).
bool sentBefore(const std::string& folder, std::string_view name, int depth = 3) {
    std::vector<fs::Entry> entries;
    // A folder without a name or one that cannot be listed counts as holding nothing, so the
    // request is then taken as not yet sent.
    if (folder.empty() || !fs::list(folder, entries).ok())
        return false;
    for (const fs::Entry& e : entries) {
        const bool dir = (e.info.attrib & fs::AttrDirectory) != 0;
        if (!dir && fs::matchMask(e.name, name))
            return true;
        // Links are not entered, so a link to a parent folder cannot lead the search in circles.
        // With the default depth the folder and three levels below it are searched; the call at
        // depth 0 still checks files but goes no deeper.
        if (dir && !(e.info.attrib & fs::AttrLink) && depth > 0 &&
            sentBefore(fs::withBackslash(folder) + e.name, name, depth - 1))
            return true;
    }
    return false;
}

} // namespace fns211_requests_detail

int mText2KeyValues(Queue<tqKeyValue>& q, std::string_view text) {
    constexpr std::size_t kPiece = 4047;
    int32_t number = 0;
    auto add = [&](std::string_view line) {
        tqKeyValue e;
        e.LLINE = ++number;
        const std::size_t colon = line.find(':');
        // Only the first colon separates, so "НомСч:12:34" gives the value "12:34". Text past 64
        // characters of key or 2,048 of value is dropped.
        e.SZKEY = line.substr(0, colon).substr(0, 64);
        if (colon != std::string_view::npos)
            e.SZVALUE = line.substr(colon + 1).substr(0, 2048);
        q.add(e);
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        std::string_view line =
            text.substr(at, end == std::string_view::npos ? text.npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 2;
        // The body runs once even for a blank line. A line of 5,000 characters gives pieces of
        // 4,047 and 953, each with its own number and split at its own first colon.
        do {
            add(line.substr(0, kPiece));
            line.remove_prefix(std::min(line.size(), kPiece));
        } while (!line.empty());
    }
    return 0;
}

int mFNS211_ReadRequest(GFNS211& g, std::string_view text) {
    // Cleared first, so a key absent from this text leaves its field empty instead of keeping the
    // previous request's value.
    g = GFNS211{};
    Queue<tqKeyValue> lines;
    mText2KeyValues(lines, text);
    // Keys must match exactly; other lines are passed over. A repeated key keeps its last value,
    // and SZNAME takes whichever of the two name keys comes later in the text.
    for (const tqKeyValue& l : lines) {
        const std::string_view key = l.SZKEY.view(), value = l.SZVALUE.view();
        if (key == "ФИОНП") {
            g.FIONP = value;
            g.SZNAME = value;
        } else if (key == "НаимНП") {
            g.NAIMNP = value;
            g.SZNAME = value;
        } else if (key == "НомСч") {
            g.NOMSC = value;
        } else if (key == "КодОКСМ") {
            g.KODOKSM = value;
        } else if (key == "КОДИБ") {
            g.KODIB = value;
        } else if (key == "НаимИБ") {
            g.NAIMIB = value;
        }
    }
    return 0;
}

report::Report mFNS211_ReportPages(const Queue<tqFns211>& list, int32_t currentOnly,
                                   std::size_t current) {
    report::Report r;
    r.title = "Запрос ФНС об открытии счета резидента в иностранном банке";
    report::OrderSheet sheet(r);
    const int line = report::OrderSheet::kLine;
    for (std::size_t i = 1; i <= list.records(); ++i) {
        const tqFns211& e = list[i];
        // With marks "*", "", "*" the full list prints entries 1 and 3; `currentOnly` with
        // `current` 2 prints entry 2 although it is unmarked. A `current` outside the list gives a
        // report without entries.
        if (currentOnly ? i != current : e.M.view() != "*")
            continue;
        sheet.heading(r.title, line * 10);
        sheet.lines("Резидент:    " + e.SZNAME.str());
        sheet.lines("Счет:        " + e.SZACC.str());
        sheet.lines("Код страны:  " + e.SZCOUNTRYCODE.str());
        sheet.lines("Банк:        " + e.SZSWIFT.str() + " " + e.SZBANK.str());
        sheet.lines("Файл:        " + e.SZFN.str());
        sheet.skip(line / 2);
        sheet.lines(e.SZBUFF.view());
        if (!e.SZERROR.empty()) {
            sheet.skip(line / 2);
            sheet.lines(e.LSTYLE01 == 3 ? "Предупреждения:" : "Ошибки:");
            sheet.lines(e.SZERROR.view());
        }
        sheet.skip(line);
        sheet.lines("Исполнитель:        ____________________");
        sheet.skip(line * 2);
    }
    return r;
}

int mFNS211_Report(cEXD& exd, const Queue<tqFns211>& list, int32_t currentOnly,
                   std::size_t current) {
    if (list.empty())
        return 0;
    std::string printer;
    int32_t copies = 1, preview = 1;
    // A zero here ends with the same 0 as a report that was shown, so the caller cannot tell the
    // two apart.
    if (exd.mPrintSetupWindow("Запрос в ФНС о счетах резидента", printer, copies, preview) == 0)
        return 0;
    const report::Report r = mFNS211_ReportPages(list, currentOnly, current);
    if (ExdSentWindows* w = ExdSentWindows::bound())
        w->mShowReportOn(r, printer, copies, preview);
    return 0;
}

int mFNS211_FillFiles(cExdFormRun& run, int32_t dos, std::string_view fullMask,
                      Queue<tqFns211>& list) {
    using namespace fns211_requests_detail;
    cEXD& exd = run.exd;
    // Emptied before any early return, so a mask that finds nothing leaves no entries from an
    // earlier filling.
    list.free();
    const std::string folder = fs::folderOf(fullMask), mask = fs::nameOf(fullMask);
    std::vector<fs::Entry> found;
    (void)fs::list(folder, found, mask);
    std::erase_if(found, [](const fs::Entry& e) {
        return (e.info.attrib & (fs::AttrDirectory | fs::AttrSystem)) != 0;
    });
    run.AddTrace("Путь: \"" + folder + "\", маска: \"" + mask +
                 "\". Найдено: " + std::to_string(found.size()));
    if (found.empty())
        return 0;
    const std::string day = cExdFns211List::savePath(exd, run.DATE);
    char bank[32] = {};
    exd.mBankRegnNumFil8(bank, sizeof bank);
    for (const fs::Entry& f : found) {
        const std::string path = folder + f.name;
        std::string data;
        // Oversized or unreadable files are passed over without a trace line, so the list can be
        // shorter than the count traced above. The limit also keeps the size within LSIZE.
        if (f.info.size > kMaxRequest || !fs::readAll(path, data).ok())
            continue;
        tqFns211 e;
        e.SZFN = f.name;
        e.LDATE = f.info.date;
        e.LTIME = f.info.time;
        e.LSIZE = int32_t(f.info.size);
        e.SZFN_FULL = path;
        // The checksum covers the whole file as it lies on disk, before the cut and the code page
        // conversion below.
        e.LCTRLSUM = int32_t(Crc32NoFinalXor(data.data(), uint32_t(data.size())));
        const std::string text = data.substr(0, 4095);
        e.SZBUFF = dos ? cp866ToCp1251(text) : text;
        GFNS211 g;
        // Parsed from the converted text, because the keys are compared in the program's own code
        // page; a key past the first 4,095 bytes of the file is not seen.
        mFNS211_ReadRequest(g, e.SZBUFF.view());
        e.SZNAME = g.NAIMNP.empty() ? g.FIONP.str() : g.NAIMNP.str();
        e.SZACC = g.NOMSC.view();
        e.SZSWIFT = g.KODIB.view();
        e.SZCOUNTRYCODE = g.KODOKSM.view();
        e.SZBANK = g.NAIMIB.view();
        e.OKUD = mFNS211_Key(f.name);
        e.DTMF = dateText(f.info.date, "@d12") + dateText(f.info.time, "@t05", true);
        e.RNKO = bank;
        e.DTMO = dateText(run.DATE, "@d12");
        const bool sent = sentBefore(day, f.name);
        const int32_t style = sent ? 2 : 3;
        // All ten style fields get one value, 2 for sent and 3 for unsent; the report reads
        // LSTYLE01 to choose its error heading.
        for (int32_t* s : {&e.LSTYLE01, &e.LSTYLE02, &e.LSTYLE03, &e.LSTYLE04, &e.LSTYLE05,
                           &e.LSTYLE06, &e.LSTYLE07, &e.LSTYLE08, &e.LSTYLE09, &e.LSTYLE10})
            *s = style;
        if (sent) {
            e.SZERROR = " Файл уже отправлен. См. " + folder;
            e.LERROR = 1;
        } else {
            e.M = "*";
        }
        list.add(e);
    }
    return 0;
}

} // namespace tq::modules::tax_accounts
