/*
 * Helpers shared by the workplace's windows: file names and times, report preview, opening the
 * message behind a list row, tab titles and the operator's file list. They keep no state of their
 * own and work on the UFEBS object, list or report passed in. Printing and the file list window go
 * through whatever the window library has bound. For the file list, the folder chosen first is the
 * one passed to both load and save.
 */
#include "ufebs/workplace/workplace_shared.h"

#include "common/tcio.h"
#include "platform/fs.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/workplace/workplace_print.h"
#include "ufebs/workplace/workplace_rows.h"
#include "ufebs/workplace/workplace_windows.h"

#include <memory>
#include <mutex>

namespace tq {

int WorkplaceShared::mDefaultXMLName(cUFEBC& u, std::string_view file, std::string& out) {
    DayServices::mDayFileName(u, file, out);
    return 0;
}

// Returns 1 when the file is found; otherwise 0, with date and time left as the caller set them.
int WorkplaceShared::mGetFileTime(cUFEBC& u, int32_t id, int32_t& date, int32_t& time) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    if (!u.PQFILES)
        return 0;
    for (const tqDayFile& f : *u.PQFILES)
        if (f.ID == id) {
            date = f.DATE;
            time = f.TIME;
            return 1;
        }
    return 0;
}

int WorkplaceShared::mRunReportPreview(const report::Report& r) {
    // Any result other than 1 counts as not printed.
    return WorkplacePrint::showReport(r) == 1 ? 1 : 0;
}

int WorkplaceShared::mView113_114Row(cUFEBC& u, const tq113_114& row) {
    // The row's own type decides, not EDTYPE, which on an ED274 row holds the type of the answered
    // order.
    const std::string_view type = row.SZTYPE.view();
    const auto pos = static_cast<std::size_t>(row.PTR > 0 ? row.PTR : 0);
    if (type == "113" || type == "114") {
        gEDRef k;
        {
            // The key is copied under the lock and the view opens after it is released, so the
            // list pointer is not used outside the lock.
            std::lock_guard<std::recursive_mutex> g(u.ownerLock());
            const tqED1__* m = u.PQED11_ ? u.PQED11_->get(pos) : nullptr;
            if (!m)
                return -1;
            k.EDNO = m->EDNO;
            k.EDDATE = m->EDDATE;
            k.EDAUTHOR = m->EDAUTHOR.view();
        }
        u.mViewED11x_ByRef(k.EDAUTHOR.view(), k.EDDATE, k.EDNO);
        return 0;
    }
    // Rows of other types have nothing to open, which is not an error; -1 is for a message that
    // cannot be found.
    if (type != "213" && type != "214" && type != "274" && type != "275" && type != "276")
        return 0;
    const std::string name = "ED" + std::string(type);
    const EdType* t = edRegistry().find(name);
    EdDayList* l = u.PQ(name);
    void* rec = l ? l->at(pos) : nullptr;
    if (!t || !rec)
        return -1;
    EdAny a;
    a.type = t;
    // The view reads the day's record in place; the list keeps it.
    a.rec = EdRecord(std::shared_ptr<void>(rec, [](void*) {}));
    edRegistry().view(u, a, 0);
    return 0;
}

std::string WorkplaceShared::mSEDTabTitle(std::string_view title, std::size_t rows) {
    std::string s(title);
    // Three rows add " (3)" to the title; with none it stays bare.
    if (rows)
        s += " (" + std::to_string(rows) + ")";
    return s;
}

std::string WorkplaceShared::mSetSEDTabTitle(const cUFEBC& u, std::size_t rows) {
    return mSEDTabTitle(u.SZTABSED.view(), rows);
}

std::string WorkplaceShared::fileListFolder(cUFEBC& u) {
    if (!u.SZCURRPATH.empty())
        return u.SZCURRPATH.str();
    return fs::withBackslash(fs::fromPosix(fs::startFolder()));
}

std::size_t WorkplaceShared::fileListLoad(std::string_view folder, std::string_view masks,
                                          Queue<tqFiles>& list) {
    // Emptied first, so an empty folder also leaves no rows from an earlier load.
    list.free();
    if (folder.empty())
        return 0;
    tcIO io;
    io.mDir2Queue(list, fs::withSeparator(folder), false, masks);
    return list.records();
}

bool WorkplaceShared::fileListSave(std::string_view folder, const Queue<tqFiles>& list) {
    if (folder.empty())
        return false;
    std::string text;
    // One full name per line, each ended by CR LF, the last too; an empty list still writes an
    // empty file.
    for (const tqFiles& f : list)
        text += f.SZFULLNAME.str() + "\r\n";
    return fs::writeAtomic(fs::withSeparator(folder) + "InFile.txt", text).ok();
}

int WorkplaceShared::mFileListTool(cUFEBC& u) {
    WorkplaceWindows* w = WorkplaceWindows::bound();
    return w ? w->fileListWindow(u) : UFEBS_NOT_AVAILABLE;
}

} // namespace tq
