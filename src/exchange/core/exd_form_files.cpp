// The reporting-form file list: the files each form's file template matches, dated within the
// range, with the Excel and text files of the same name beside them; and their copies into
// the report folder, F<code>\<yyyymmdd>\.
#include "exchange/core/exd_form_files.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_kliko.h"
#include "exchange/core/exd_module.h"

#include "common/files_queue.h"
#include "common/misc.h"
#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/ui_port.h"

#include <cstdio>

namespace tq {

namespace {

// Only the last extension is cut: "a.b.txt" gives "a.b", and a name without a dot is returned
// whole.
std::string stem(const std::string& name) {
    std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
// The size test comes first so that the subtraction cannot wrap round. It also means that a name
// consisting of the extension alone does not match.
bool hasExt(const std::string& name, std::string_view ext) {
    return name.size() > ext.size() &&
           detail::compareText(std::string_view(name).substr(name.size() - ext.size()), ext,
                               true) == 0;
}

} // namespace

// Replaces the contents of `out` with one row for each report file, form by form. A form whose
// template or folder cannot be used is skipped without a message, and the result is 0 either way.
int cEXD::mFormFiles_Query(int32_t from, int32_t to, const Queue<ZN_EXDList>& forms,
                           Queue<tqFormFile>& out) {
    out.free();
    for (const ZN_EXDList& f : forms) {
        // The template is expanded once, with the end of the range, so a single folder is searched
        // for each form even when the range spans several days.
        std::string fn = mExpandTokens(f.szFN.view(), f.ID, 0, to, 1024);
        std::size_t slash = fn.find_last_of('\\');
        if (fn.empty() || slash == std::string::npos)
            continue;
        // The last backslash divides folder and mask: "D:\F\*.dbf" gives "D:\F\" and "*.dbf". A
        // template without a backslash was skipped above.
        std::string folder = fn.substr(0, slash + 1), mask = fn.substr(slash + 1);
        std::vector<fs::Entry> all;
        if (!fs::list(folder, all))
            continue;
        for (const fs::Entry& e : all) {
            // Both ends of the range are included. Excel and text files get no row of their own,
            // even when the mask matches them, because they are attached below to the report of
            // the same name.
            if ((e.info.attrib & fs::AttrDirectory) || !fs::matchMask(e.name, mask) ||
                e.info.date < from || e.info.date > to || hasExt(e.name, ".xls") ||
                hasExt(e.name, ".txt"))
                continue;
            tqFormFile r;
            r.SZNUM = f.szNumForm.view();
            r.SZNAME = f.szName.view();
            r.LDATE = e.info.date;
            r.SZFN = folder + e.name;
            // Looks through the same listing again, this time without the mask or date test, so a
            // companion of any date is found. If several files fit, the last .xls and the first
            // .txt are kept. The second and third text files are not filled here.
            for (const fs::Entry& o : all) {
                if (stem(o.name) != stem(e.name))
                    continue;
                if (hasExt(o.name, ".xls"))
                    r.SZEXCELFN = folder + o.name;
                else if (hasExt(o.name, ".txt") && r.SZTXTFN.view().empty()) {
                    r.SZTXTFN = folder + o.name;
                    r.SZTXTNAME = o.name;
                }
            }
            out.add(r);
        }
    }
    return 0;
}

// Returns 1 when copied, 0 when there is no source name and -1 after a reported failure. An empty
// source is no error, which lets callers pass optional files unchecked.
int cEXD::mFormFiles_CopyOne(const tqFormFile& entry, std::string_view source,
                             std::string_view name) {
    if (source.empty())
        return 0;
    // Form "101" with a file dated 5 March 2024 goes to F101\20240305 under the report folder. The
    // result of creating the folders is not looked at; if they are missing, the copy fails and
    // reports it.
    std::string folder = std::string(kFormReportFolder) + "F" + entry.SZNUM.str() + "\\" +
                         dateText(entry.LDATE, "@d12", true);
    (void)fs::createFolders(folder);
    std::string target = folder + "\\" + std::string(name);
    if (Status st = fs::copyFile(source, target, false); !st) {
        message("Копирование файла отчета",
                "Файл отчета " + std::string(source) + " не скопирован в " + target + ": " +
                    cMisc().mGetErrorText(int32_t(st.code())) + "||Подробности: Copy|from " +
                    std::string(source) + "|to " + target,
                Icon::Error);
        return -1;
    }
    return 1;
}

// Only the first text file is required. The result 1 means that copying was tried: a failed copy
// shows its own message and does not stop the others.
int cEXD::mFormFiles_CopyText(const tqFormFile& e) {
    if (e.SZTXTFN.view().empty()) {
        message("Копирование файла отчета", "Имя TXT файла не задано!", Icon::Warning);
        return 0;
    }
    mFormFiles_CopyOne(e, e.SZTXTFN.view(), e.SZTXTNAME.view());
    mFormFiles_CopyOne(e, e.SZTXTFN2.view(), e.SZTXTNAME2.view());
    mFormFiles_CopyOne(e, e.SZTXTFN3.view(), e.SZTXTNAME3.view());
    return 1;
}

// Unlike mFormFiles_CopyText, passes on the result of the copy, so -1 reaches the caller.
int cEXD::mFormFiles_CopyReport(const tqFormFile& e) {
    if (e.SZFN.view().empty()) {
        message("Копирование файла отчета", "Имя Отчета - файла не задано!", Icon::Warning);
        return 0;
    }
    std::string fn = e.SZFN.str();
    return mFormFiles_CopyOne(e, fn, fs::nameOf(fn, fs::kBackslash));
}

int cEXD::mFindVBKFiles(std::string_view folder, int32_t subFolders, Queue<tqFiles>& files,
                        std::string& stamp) {
    // Earlier results are dropped before the search, so the list holds only this folder's files.
    files.free();
    std::string b = mBankIdentity(BankIdentity::NumFil8);
    const std::string tail = "_??????_??.a??";
    std::string masks;
    for (const char* p : {"KR", "KR_", "VBK", "ZVBK", "ZKR", "ZKR_"})
        masks += (masks.empty() ? "" : "|") + std::string(p) + b + tail;
    tcIO io;
    io.mDir2Queue(files, folder, subFolders == 0, masks);
    files.sortBy([](const tqFiles& a, const tqFiles& b) {
        return detail::compareText(a.NAME.view(), b.NAME.view(), true) < 0;
    });
    // Date and time come from one reading of the clock, so a stamp taken around midnight cannot
    // mix two days.
    DateTime now = localNow();
    stamp = dateText(now.date, "@d12", true) + dateText(now.time, "@t05", true);
    return 1;
}

// The work is done by the handler found in the module registry. Without one the absence is
// reported, the result is false and the output arguments are left as they were.
bool cEXD::mPS_VBK_KFB(std::string_view folder, int32_t date, std::string& dtmf,
                       Queue<tqFiles>& files, std::string& reportName) {
    mInit();
    if (ExdKliko* k = modules().handler<ExdKliko>())
        return k->mPS_VBK_KFB(folder, date, dtmf, files, reportName);
    ExdModules::unprovidedHandler(*this, "mPS_VBK_KFB", "ЦБ");
    return false;
}

// Positions count from 1. Copies the run of rows with the same form code and returns the position
// after it, so the caller can go on from there: codes 101, 101, 202 from position 1 give 3. Rows
// of one form must stand together, or the run ends early. A position without a row is returned
// unchanged.
std::size_t cEXD::mFormFiles_CopyForm(const Queue<tqFormFile>& q, std::size_t from) {
    const tqFormFile* first = q.get(from);
    if (!first)
        return from;
    std::string code = first->SZNUM.str();
    std::size_t i = from;
    // The bound is tested before the row is read, as `i` ends one past the last row when the final
    // form is copied.
    for (; i <= q.records() && q[i].SZNUM.view() == code; ++i) {
        const tqFormFile& e = q[i];
        // A row without a report file is passed over silently here, while mFormFiles_CopyReport
        // warns about it; one gap must not interrupt the copying of a whole form.
        if (!e.SZFN.view().empty()) {
            std::string fn = e.SZFN.str();
            mFormFiles_CopyOne(e, fn, fs::nameOf(fn, fs::kBackslash));
        }
        mFormFiles_CopyOne(e, e.SZTXTFN.view(), e.SZTXTNAME.view());
        mFormFiles_CopyOne(e, e.SZTXTFN2.view(), e.SZTXTNAME2.view());
        mFormFiles_CopyOne(e, e.SZTXTFN3.view(), e.SZTXTNAME3.view());
    }
    return i;
}

} // namespace tq
