/*
 * Builds the list of outgoing tax messages found in one form's folder, groups them into archives
 * and hands them to the transport, and also creates receipt requests for files already sent. The
 * working state sits in t_, which the listing fills and the sending reads, so open() has to
 * succeed before list(), and list() has to run before send(). close() writes the run log and frees
 * the lists. The form can be driven by a bound window, by a headless run, or as a step through
 * load() and next(). The registration function at the end connects these routes, along with the
 * viewers and the receipt request, to the module's form types and actions.
 */
#include "regulators/tax/tax_send_form.h"
#include "regulators/tax/tax_setting_keys.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "platform/text_parts.h"
#include "regulators/tax/fns365_view.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/tax_bank_xml.h"
#include "regulators/tax/tax_request_tree.h"
#include "regulators/tax/tax_send_windows.h"
#include "regulators/tax/tax_text.h"
#include "regulators/tax/tax_view.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace tq::modules::tax {

namespace {

constexpr std::string_view kMaxKey = "l440_MaxFileInARJ";
// A file of the sending folder is read whole into the send list; a larger one is no message
// the tax service takes, and is not loaded.
constexpr uint64_t kMaxSendFile = 64u << 20;

// Six digits without separators: 9:05:07 becomes "090507". The padding keeps the width fixed,
// which addFile() relies on when it appends this directly to the date text.
std::string hhmmss(int32_t time) {
    const Hms t = hmsFromClock(time);
    return zeroPadded(t.hour, 2) + zeroPadded(t.minute, 2) + zeroPadded(t.second, 2);
}

bool transportIsRex(std::string_view t) {
    return t == "1" || t == "2" || t == "3";
}

// Splits a mask list on '|' and drops empty parts: "*.xml||*.txt" gives "*.xml" and "*.txt". With
// nothing left, as for an empty string or "|", the single mask "*.*" is returned, so the caller
// always has at least one mask to search by.
std::vector<std::string> splitMasks(std::string_view masks) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // The comparison includes the end position so that a trailing bar is handled: for "a|" the
    // second pass starts at 2, finds no bar, takes an empty part and leaves the loop.
    while (at <= masks.size()) {
        const std::size_t bar = masks.find('|', at);
        const std::string_view m =
            masks.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at);
        if (!m.empty())
            out.emplace_back(m);
        if (bar == std::string_view::npos)
            break;
        at = bar + 1;
    }
    if (out.empty())
        out.emplace_back("*.*");
    return out;
}

} // namespace

// A date of zero means that none was requested; open() then derives one from the form's period.
cExd440PSendForm::cExd440PSendForm(cEXD& exd, int32_t formId, int32_t date)
    : exd_(exd), formId_(formId), t_(exd), requestedDate_(date) {}

// Reads the form and its steps from the journal. On failure opened_ stays false, so a later
// close() does nothing. The folders are not expanded here: the masks are kept raw, because list()
// expands them for the date current at that moment.
bool cExd440PSendForm::open() {
    if (exd_.mInit() != 0 || exd_.journal().mOpenFiles() != 1)
        return false;
    exd_.journal().mGet_EXDList_rec(form_, formId_);
    // A form is accepted only if the record read back carries the requested ID, so an empty or
    // different record counts as not found.
    if (form_.ID == 0 || form_.ID != formId_)
        return false;
    pathMask_ = form_.szFN.str();
    exd_.mQLog(t_.runLog, "Маска пути: " + pathMask_);
    // Flag bit 16 forces one message per archive. maxFixed_ then keeps list() from writing that
    // forced 1 over the stored setting.
    if (form_.lFlag & 16) {
        maxFixed_ = true;
        t_.maxPerArchive = 1;
    } else {
        // storedMax_ keeps the value exactly as read, while t_ gets a usable one. A stored "abc"
        // reads as 0, so 50 is used; list() then sees 50 differ from 0 and writes "50" back to the
        // setting.
        storedMax_ = std::atoi(
            exd_.mGetIniValue(kMaxKey, "50", "440П максимальное число сообщений в архиве").c_str());
        t_.maxPerArchive = storedMax_ > 0 ? storedMax_ : 50;
    }
    char regn[32] = {};
    exd_.mBankRegnNumFil(regn, sizeof regn);
    regnNumFil_ = regn;
    Queue<ZN_EXDStep> steps;
    exd_.journal().mFill_qSteps(steps, formId_, 1);
    // Only steps with a nonzero status count. Step 37 supplies the file mask and step 38 the
    // output mask; if one occurs more than once, the last in the queue wins. Steps 5 and 35 are
    // passed over without the log line that other unhandled steps get.
    for (const ZN_EXDStep& s : steps) {
        if (s.lStatus == 0)
            continue;
        if (s.lStep == 37) {
            fileMask_ = s.szParam1.str();
            exd_.mQLog(t_.runLog, "Маска файлов: " + fileMask_);
        } else if (s.lStep == 38) {
            outMask_ = s.szParam1.str();
            exd_.mQLog(t_.runLog, "Маска выходного пути: " + outMask_);
        } else if (s.lStep != 5 && s.lStep != 35) {
            exd_.mQLog(t_.runLog, "Этот шаг не обрабатывается");
        }
        if (!t_.runLog.empty())
            t_.runLog.items().back().LSORT = s.lSort;
    }
    t_.date = requestedDate_ ? requestedDate_ : cEXD::mGetPeriodDate(today(), form_.lPeriod);
    opened_ = true;
    return true;
}

std::string cExd440PSendForm::weekday() const {
    tcIO io;
    return io.mDate2Words(t_.date, 0);
}

// Appends year, month and day folders to the configured save path, then expands the tokens: 5
// March 2024 adds "2024\03\05\". The result depends on t_.date, so it has to be computed again
// after the date changes.
void cExd440PSendForm::archiveFolderFor() {
    const Ymd d = ymdFromDate(t_.date);
    const std::string folder =
        fs::withBackslash(exd_.moduleSettings.text(tax_keys::szFNS_365p_SavePath)) +
        zeroPadded(d.year, 4) + "\\" + zeroPadded(d.month, 2) + "\\" + zeroPadded(d.day, 2) + "\\";
    t_.archiveFolder = exd_.mExpandTokens(folder, formId_, 0, t_.date);
}

// Rebuilds the whole listing for the current date and archive limit, and may be called again after
// either changes. Returns 0 when the listing is complete, even if empty or with date errors, and
// -1 when a file could not be given an archive.
int cExd440PSendForm::list() {
    // The setting is written only if the limit was changed from the stored one. storedMax_ follows
    // only after a successful write, so a failed one is tried again at the next listing.
    if (!maxFixed_ && t_.maxPerArchive != storedMax_) {
        if (exd_.mPutIniValue(kMaxKey, std::to_string(t_.maxPerArchive)) == 0)
            storedMax_ = t_.maxPerArchive;
    }
    if (t_.maxPerArchive < 1)
        t_.maxPerArchive = 1;
    // The counters and flags of the previous run are cleared together with the rows; otherwise a
    // second listing would add to the old totals and could keep filtering for a notice that is
    // gone.
    t_.resetListing();
    buv_ = false;
    dateErrors_ = total_ = 0;
    warning_.clear();

    const std::string masks = exd_.mExpandTokens(fileMask_, formId_, 0, t_.date);
    searchFolder_ = exd_.mExpandTokens(pathMask_, formId_, 0, t_.date);
    if (!searchFolder_.empty() && !fs::isDir(searchFolder_))
        (void)fs::createFolders(searchFolder_); // a missing folder lists as empty
    // The trailing backslash is needed because file names are later appended to this folder
    // directly.
    searchFolder_ = fs::withBackslash(searchFolder_);
    exd_.mQLog(t_.runLog, "Путь поиска: " + searchFolder_ + masks);
    archiveFolderFor();
    exd_.mQLog(t_.runLog, "Путь архива: " + t_.archiveFolder);
    t_.outFolder = exd_.mExpandTokens(outMask_, formId_, 0, t_.date);
    // Transport types 1, 2 and 3 use two more output folders. Both come from the same mask and
    // differ only in the third argument of the expansion, 0 for the first and 2 for the second.
    if (transportIsRex(exd_.SZTRANSPORTTYPE.view())) {
        t_.rexOut365 = exd_.mExpandTokens(outMask_, formId_, 0, t_.date);
        exd_.mQLog(t_.runLog, "выходной путь REX для 365P: " + t_.rexOut365);
        t_.rexOut440 = exd_.mExpandTokens(outMask_, formId_, 2, t_.date);
        exd_.mQLog(t_.runLog, "выходной путь REX для 440P: " + t_.rexOut440);
    }

    std::vector<fs::Entry> entries;
    // Masks may overlap: with "*.xml|B*.xml" the file B1.xml is found twice, so a name already
    // collected is not added again. Entries with attribute bit 0x10, the directory bit on Windows,
    // are left out.
    for (const std::string& mask : splitMasks(masks)) {
        std::vector<fs::Entry> found;
        (void)fs::list(searchFolder_, found, mask);
        for (fs::Entry& e : found)
            if (!(e.info.attrib & 0x10) &&
                std::none_of(entries.begin(), entries.end(),
                             [&](const fs::Entry& x) { return x.name == e.name; }))
                entries.push_back(std::move(e));
    }
    // Sorting by name makes the result independent of the order in which masks and the file system
    // deliver files. It also decides which special file the next loop meets first.
    std::sort(entries.begin(), entries.end(),
              [](const fs::Entry& a, const fs::Entry& b) { return a.name < b.name; });
    exd_.mQLog(t_.runLog, searchFolder_ + masks);

    // The first special file found ends the search, so at most one of the two flags is set here.
    // Names compare byte by byte, and Latin letters come before Cyrillic ones, so a BUV notice is
    // met before ЗАЯВКА.XML when both are present.
    for (const fs::Entry& e : entries) {
        const std::string up = upper1251(e.name);
        if (up == "ЗАЯВКА.XML") {
            t_.afd = true;
            break;
        }
        if (up.starts_with("BUV")) {
            buv_ = true;
            break;
        }
    }
    if (t_.afd)
        warning_ = "Отправляем сначала файл ЗАЯВКА.XML";
    else if (buv_)
        warning_ = "Отправляем сначала Уведомление BUV";

    for (const fs::Entry& e : entries) {
        // While a BUV notice waits, other files are left out of the list altogether and so are not
        // counted in total_.
        if (buv_ && !upper1251(e.name).starts_with("BUV"))
            continue;
        // The extension decides the message kind: TXT is 1 and XML is 2. t_.kind has to be set
        // before the archive is chosen and the row added, since addFile() takes the kind from it.
        const std::string ext = upperExtension(e.name);
        if (ext == "TXT")
            t_.kind = 1;
        else if (ext == "XML")
            t_.kind = 2;
        else {
            exd_.mQLog(t_.runLog, "Пропускаем: " + e.name + ". Нераспознаное расширение " + ext);
            continue;
        }
        // Has to come before addFile(), which stamps the row with the value of t_.nnn left after
        // this call. A failure abandons the listing, leaving the rows added so far in place.
        if (t_.mArchiveForFile() != 0)
            return -1;
        addFile(e.name, e.info);
        ++total_;
    }

    // An archive row shows its file count (in its OKUD column; its time column, a clock value in
    // the list, stays blank) and the sum of their sizes.
    for (tq440PSend& a : t_.sendList) {
        if (a.LLEVEL != 1 && a.LLEVEL != -1)
            continue;
        // Files belong to an archive row when both kind and LNNN match; levels 2 and -2 mark
        // files, 1 and -1 archives. Three files of 1000, 2000 and 500 bytes give the archive row
        // the count "3" and the size 3500.
        int32_t count = 0, size = 0;
        for (const tq440PSend& f : t_.sendList)
            if ((f.LLEVEL == 2 || f.LLEVEL == -2) && f.LTRFILETYPE == a.LTRFILETYPE &&
                f.LNNN == a.LNNN) {
                ++count;
                size += f.LFILESIZE;
            }
        a.LFILETIME = 0;
        a.SZOKUD = std::to_string(count);
        a.LFILESIZE = size;
    }
    if (dateErrors_ > 0)
        message("", "Ошибок в именах файлов: " + std::to_string(dateErrors_) +
                        "||Дата в имени файла не соответствует дате в имени архива ");
    return 0;
}

// Turns one file into a row of the send list: keys and description from its name, size and times
// from the directory entry, and the content from disk. It relies on t_.kind, t_.nnn and
// searchFolder_ having been set by list().
void cExd440PSendForm::addFile(const std::string& name, const fs::Info& info) {
    tq440PSend r;
    r.LTRFILETYPE = t_.kind;
    r.SZSTR = name;
    int32_t style = 2;
    // The parsed name of either kind gives the sent record's keys and the row's description.
    auto take = [&](const auto& g) {
        r.SZOKUD = g.SZOKUD.view();
        r.SZDTMO = g.SZDATE.view();
        r.LTYPE = g.LTYPE;
        r.SZDESC = g.SZDESCR.view();
    };
    if (t_.kind == 2) {
        G440P_FT g;
        mParseFileName440(name, 1, g);
        take(g);
        // A name without a date (zero) is accepted. A date that differs from the listing date only
        // marks the row and is counted; the file stays in the list, and send() asks about it
        // later. Only names of kind 2 are checked this way.
        if (g.LDATESENT != 0 && g.LDATESENT != t_.date) {
            style = 5;
            ++dateErrors_;
        }
    } else {
        G365P_FT g;
        mParseFileName365(name, 1, g);
        take(g);
    }
    r.SZRNKO = regnNumFil_;
    if (r.LTYPE == 4)
        r.SZDESC = "*" + r.SZDESC.str();
    r.LICON = 2;
    r.LLEVEL = 2;
    r.LFILEDATE = info.date;
    r.LFILETIME = info.time;
    // The row's size field is 32-bit, so a larger file is shown as INT32_MAX instead of wrapping
    // to a negative number. The load limit below is tested against the full 64-bit size.
    r.LFILESIZE = int32_t(std::min<uint64_t>(info.size, INT32_MAX));
    r.SZFULLFN = searchFolder_ + name;
    r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = r.LSTYLE06 = style;
    r.SZDTMF = ymdText(info.date) + hhmmss(info.time);
    // This field holds the file's size, not a digest of its content.
    r.LCTRLSUM = r.LFILESIZE;
    // A file that is too large or cannot be read still gets its row, with loaded left unset and a
    // line in the log.
    if (info.size <= kMaxSendFile && fs::readAll(r.SZFULLFN.view(), r.content).ok()) {
        r.loaded = true;
        // SZBUFF takes at most the first 15999 bytes, trimmed on the right after the cut; the
        // complete content remains in r.content.
        const std::size_t n = std::min<std::size_t>(r.content.size(), 15999);
        r.SZBUFF = trimRight(std::string_view(r.content).substr(0, n));
    } else {
        exd_.mQLog(t_.runLog, "Файл не загружен: " + r.SZFULLFN.str());
    }
    r.LNNN = t_.nnn;
    t_.addRow(r);
}

// Date errors found by the last listing need an explicit Yes, with No as the default button. A
// refusal returns -1 before any transport is made; otherwise the transport's own result is
// returned.
int cExd440PSendForm::send() {
    if (dateErrors_ > 0 &&
        message("Внимание!",
                "Найдено " + std::to_string(dateErrors_) +
                    " ошибок:|\"Дата в имени файла не соответствует дате в имени архива\"||Вы "
                    "уверены, что надо продолжать?",
                Icon::Question, BtnYes | BtnNo, BtnNo) != BtnYes)
        return -1;
    return t_.mMakeTransport(t_.date, formId_);
}

// Does its work once, and only after a successful open(), so repeated calls are harmless. The rows
// are gone afterwards, so listing() then returns nothing.
void cExd440PSendForm::close() {
    if (!opened_ || closed_)
        return;
    closed_ = true;
    exd_.mQLog2File(t_.runLog, formId_, t_.date, form_.szName.view());
    t_.sendList.free();
    t_.counters.free();
}

// The archive folder is computed afresh because this may be called before list() or after a change
// of date. The header is filled only to obtain the two fields passed on to the window; a result
// other than 1 is reported as false.
bool cExd440PSendForm::createRequest() {
    archiveFolderFor();
    gFile g;
    mInitHeader(p440Bank(exd_), g);
    return exd_.mMailRegRequestWindow(4, t_.archiveFolder, g.SZTELOTPR, g.SZFAMOTPR) == 1;
}

// Returns a notice with its header filled and an empty GBUV body, which the caller completes and
// passes to writeNotice().
gFile cExd440PSendForm::newNotice() {
    gFile g;
    g.SZTIPINF = "УВЕБНОБМЕН";
    mInitHeader(p440Bank(exd_), g);
    g.doc = GBUV{};
    return g;
}

// Writes into the folder that list() last computed, so a listing has to come first. The path
// returned is whatever mCreateXML leaves in the variable, which starts empty. The open listing
// does not change; another list() is needed to pick the file up.
std::string cExd440PSendForm::writeNotice(const gFile& notice) {
    std::string path;
    (void)fs::createFolders(searchFolder_);
    mCreateXML(p440Bank(exd_), notice, path, searchFolder_);
    return path;
}

std::string cExd440PSendForm::title() const {
    return "440П: " + form_.szName.str();
}

bool cExd440PSendForm::load() {
    return open() && list() == 0;
}

// The date and archive limit are available after open(), but the folders and the total are filled
// by list(), so before it they are empty or not yet meaningful.
std::vector<std::pair<std::string, std::string>> cExd440PSendForm::defaults() const {
    return {{"Форма", form_.szName.str()},
            {"Дата", dateText(t_.date, "@d10.")},
            {"Количество собщений в архиве", std::to_string(t_.maxPerArchive)},
            {"Путь поиска", searchFolder_},
            {"Путь архива", t_.archiveFolder},
            {"Кол-во", std::to_string(total_)}};
}

// One line per row, name and description separated by a tab. File rows are indented by two spaces
// so that they read as members of the archive row.
std::vector<std::string> cExd440PSendForm::listing() const {
    std::vector<std::string> rows;
    for (const tq440PSend& r : t_.sendList)
        rows.push_back((r.LLEVEL == 1 || r.LLEVEL == -1 ? "" : "  ") + r.SZSTR.str() + "\t" +
                       r.SZDESC.str());
    return rows;
}

// The form is closed only after a successful send. On failure or refusal the rows and log are
// kept, so the step can be tried again.
ExdStepEnd cExd440PSendForm::next() {
    const int rc = send();
    if (rc != 0)
        return ExdStepEnd::Fail;
    close();
    return ExdStepEnd::Finish;
}

// Goes through the whole range of sent records and takes the BOS receipt with the highest ID as
// the latest. When there is none, it returns false and leaves g untouched.
bool mGetLastBOS(cEXD& exd, gFile& g) {
    Queue<tqKvtText> all;
    exd.journal().mFill_qKVT_BySentRange(0, INT32_MAX, 0, all);
    int32_t newest = 0;
    for (const tqKvtText& k : all)
        if (upper1251(k.szKVT.view()).starts_with("BOS") && k.ID > newest)
            newest = k.ID;
    if (newest == 0)
        return false;
    std::string text, reserve;
    exd.journal().mGetKVTText_ByID(newest, text, reserve);
    mBuff2gFile(exd, text, g);
    return true;
}

// Builds a repeat-receipt request for the named file, taking the sender's details from a BOS
// document. Returns 1 when the XML was written and 0 otherwise.
int mCreateBZ1Request(cEXD& exd, std::string_view name) {
    gFile bos;
    const std::string local = fs::withBackslash(fs::startFolder()) + "Data\\BOS.XML";
    // A local BOS.XML takes precedence over the journal. If it exists but cannot be read, the
    // journal is not consulted and the document counts as not found.
    const bool found =
        fs::exists(local) ? mFile2gFile(exd, local, bos) == 0 : mGetLastBOS(exd, bos);
    // Not fatal: the request is still built, and the fields copied from bos stay at their defaults
    // for the user to fill in.
    if (!found)
        message("", "Ни один BOS не получен в базе KVT! Не все поля будут заполнены (править "
                    "руками)");
    G440P_FT parsed;
    // A nonzero parse result alone does not stop the request; it is refused only when the parser
    // also produced no file name.
    if (mParseFileName440(name, 1, parsed) != 0 && parsed.SZFN.empty()) {
        message("", "Имя файла не распознано: " + std::string(name));
        return 0;
    }
    gFile g;
    g.SZTIPINF = "ЗПРБНКВИТН";
    GBZ1 bz;
    bz.SZFILENAME = parsed.SZFN.str();
    const Ymd d = ymdFromDate(today());
    bz.SZDATESENT =
        zeroPadded(d.year, 4) + "-" + zeroPadded(d.month, 2) + "-" + zeroPadded(d.day, 2);
    g.SZVERSPROG = bos.SZVERSPROG;
    g.SZTELOTPR = bos.SZTELOTPR;
    g.SZDOLJOTPR = bos.SZDOLJOTPR;
    g.SZFAMOTPR = bos.SZFAMOTPR;
    g.SZVERSFORM = bos.SZVERSFORM;
    // The bank sections are copied only if the type text matches and the document really holds a
    // GBOS body; the pointer is null otherwise. The header fields above are copied in either case.
    if (const GBOS* b = bos.SZTIPINF == "СПРБНОСТАТ" ? bos.as<GBOS>() : nullptr) {
        bz.gSVBANK = b->gSVBANK;
        bz.gPREDB = b->gPREDB;
    }
    g.SZIDES = mNewIdES();
    g.doc = std::move(bz);

    // The folder of the sending form: its mask expanded, as every folder of the form is.
    int32_t formId = 0;
    char fn[256] = {};
    // formId starts at zero and serves as the test of success: if it is still zero after the call,
    // there is no form whose folder could be used.
    exd.journal().mGetFormFN_ByType(15, formId, fn, sizeof fn);
    if (formId == 0) {
        message("", "Нет активной формы типа 15: папка запроса не известна");
        return 0;
    }
    const std::string folder = exd.mExpandTokens(fn, formId, 0, today());
    // The name is built from the source file and today's date, so a second request for the same
    // file on the same day gets the same name.
    std::string file = "BZ1_" + parsed.SZFN.str() + "_" + ymdText(today()) + ".xml";
    return mCreateXML(p440Bank(exd), g, file, folder) == 0 ? 1 : 0;
}

} // namespace tq::modules::tax

namespace tq::modules::tax {

namespace {}

// Returns -1 if the form cannot be opened. With a window bound, the window's own result is
// returned and closing is left to it; the form lives on this stack frame, so it must not be used
// after sendWindow() returns.
int mFormRunWindow(cEXD& exd, int32_t formId) {
    cExd440PSendForm form(exd, formId);
    if (!form.open())
        return -1;
    if (Tax440SendWindows* w = Tax440SendWindows::bound())
        return w->sendWindow(form);
    // Headless: the listing and the sending run at once.
    const int rc = form.list() == 0 ? form.send() : -1;
    form.close();
    return rc == 0 ? 0 : -1;
}

} // namespace tq::modules::tax

namespace tq::modules::tax {

void addSendingParts(ExdModule& m) {
    // The form of type 15 is sent from its own window over the files of its folder.
    ExdFormTypeEntry sending;
    sending.type = 15;
    sending.openWindow = [](cEXD& exd, int32_t formId) { return mFormRunWindow(exd, formId); };
    // By its type (Ctrl+F4, the frame's "440-П сводный отчет за период"): the request tree.
    sending.typeWindow = [](cEXD& exd, int32_t formId) { return mRequestTreeWindow(exd, formId); };
    // "Сводный отчет" of its sent list: the window of the form by its type.
    sending.summary = [](cEXD& exd, int32_t formId) {
        return exd.mOpenFormWindowByType(formId, 15);
    };
    // The model is handed over unopened, and the caller owns it; load() has to succeed before its
    // values, listing or next() are of use.
    sending.model = [](cEXD& exd, int32_t formId, int32_t date) {
        return std::make_unique<cExd440PSendForm>(exd, formId, date);
    };
    m.formTypes.push_back(std::move(sending));
    // The request for a receipt on a sent file: from the sent list (the record's file as sent)
    // and from the edit window of a sent record (its receipt of the file as sent).
    // The request is asked for first; a record without its receipt of the file as sent asks
    // nothing.
    m.actions.push_back({ExdWindow::SentList, "BZ1", [](const ExdActionContext& c) {
                             std::string name;
                             if (c.id == 0 || c.exd.journal().mGetKVT_FN(c.id, 3, name) == 0 ||
                                 name.empty())
                                 return 0;
                             if (!askYesNo("Вопрос?", "Создать запрос BZ1 по файлу|" + name + "?"))
                                 return 0;
                             // The journal's name may include a folder, and only the file name
                             // part is passed on for parsing.
                             return mCreateBZ1Request(c.exd, fs::nameOf(name));
                         }});
    m.actions.push_back({ExdWindow::SentEdit, "Запрос BZ1", [](const ExdActionContext& c) {
                             return mCreateBZ1Request(c.exd, fs::nameOf(c.fileName));
                         }});
    // The receipt inspector's document: a 440-P entry through the 440-P viewer, another through
    // the viewer of a sent record's 365-P document.
    m.actions.push_back({ExdWindow::ReceiptInspect, "Просмотр 440П", [](const ExdActionContext& c) {
                             if (!c.receipt)
                                 return 0;
                             return c.receipt->LTYPEREC == 1
                                        ? mViewBuff(c.exd, c.receipt->SZBUFF1.view())
                                        : mViewDocBySent(c.exd, c.receipt->SZBUFF1.view());
                         }});
    // F6 of the sent list: the 365-P document received for the chosen record.
    m.actions.push_back({ExdWindow::SentList, "View", [](const ExdActionContext& c) {
                             if (c.id == 0) {
                                 message("Просмотр документа",
                                         "Запись не выбрана: выберите отчет в списке.||Подробности: ViewDoc",
                                         Icon::Warning);
                                 return 0;
                             }
                             std::string text, file;
                             c.exd.journal().mGetKVTFileFromDB(c.id, 6, 0, nullptr, text, file);
                             return mViewDocBySent(c.exd, text);
                         }});
    // "..." of the sent list's search: the key of a typed file name.
    m.actions.push_back({ExdWindow::SentList, "Поиск по имени файла 365-П",
                         [](const ExdActionContext& c) {
                             // The key goes back through c.answer, which may be null; the return
                             // value is 0 either way. Surrounding blanks of the typed name are
                             // trimmed before the lookup.
                             const std::string key = mGetIDFromFileName(trim(c.fileName));
                             if (c.answer)
                                 *c.answer = key;
                             return 0;
                         }});
    // The actions it owns, with the answers their windows give while they are missing.
    using W = ExdWindow;
    using A = ExdActionAnswer;
    // The window and caption of each entry repeat those of the actions registered above, so a
    // caption changed in one place has to be changed in the other.
    m.ownedActions.insert(
        m.ownedActions.end(),
        {
            {W::SentList, "Поиск по имени файла 365-П", "440p", A::NotConnected,
             "Поиск по имени файла 365-П", "Отправленные"},
            {W::SentList, "BZ1", "440p", A::NotConnected, "Запрос на повторную квитанцию от ФНС",
             "Отправленные"},
            {W::SentList, "View", "440p", A::NotConnected, "View", "Отправленные"},
            {W::SentEdit, "Запрос BZ1", "440p", A::NotConnected, "Запрос BZ1", "440-П"},
            {W::ReceiptInspect, "Просмотр 440П", "440p", A::NotAvailable, "Просмотр 440П"},
        });
}

} // namespace tq::modules::tax
