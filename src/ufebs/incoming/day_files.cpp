/*
 * Expands the folder and file masks for a date, lists the matching files and parses one or all of
 * them into the window's own tag queue. refresh() has to run first, since both parses read the
 * list it fills. Each parse empties the queue and the log beforehand, so showTags() shows the
 * latest parse alone.
 */
#include "ufebs/incoming/day_files.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/tool_windows.h"

namespace tq {

DayFiles::DayFiles(cUFEBC& u) : u_(u) {
    DATE = today();
}

DayFiles::~DayFiles() {
    if (u_.PCXML)
        u_.PCXML->mFreeQueue(tags);
}

int DayFiles::mViewDayFiles(cUFEBC& u) {
    if (u.mInit() != 0)
        return 0;
    ToolWindows* w = ToolWindows::bound();
    if (!w)
        return 0;
    DayFiles d(u);
    d.refresh();
    w->viewDayFiles(d);
    return 0;
}

void DayFiles::refresh() {
    weekday = tcIO().mDate2Words(DATE, 0);
    SZPATHMASK.clear();
    SZFILEMASK.clear();
    u_.mMaskPathAnyRace(u_.FSVK_TEST ? u_.SZPATHMASK_SVK_TEST.view() : u_.SZPATHMASK.view(), DATE,
                        SZPATHMASK);
    u_.mMaskPathAnyRace(u_.SZFILEMASK.view(), DATE, SZFILEMASK);
    folders.clear();
    files.free();
    tcIO io;
    std::string_view rest = SZPATHMASK;
    // "A||B" gives A, an empty piece that is skipped, then B; the last piece has no bar and ends
    // the loop.
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        const std::string folder(rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        if (folder.empty())
            continue;
        // Kept even when it is missing on disk; only the file search needs it to exist.
        folders.push_back(folder);
        if (fs::isDir(folder))
            io.mDir2Queue(files, folder, false, SZFILEMASK);
    }
}

bool DayFiles::parseOne(std::size_t row) {
    const tqFiles* f = files.get(row);
    if (!f)
        return false;
    // Recursive, because DayBase takes the same lock again inside.
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    u_.PCXML->mFreeQueue(tags);
    u_.mXML_ClearLog();
    DayBase(u_).mXML_LoadFile(tags, f->SZFULLNAME.view());
    // Tells only that the row existed: the load's own result is dropped.
    return true;
}

bool DayFiles::parseAll(StatusWindow* progress) {
    if (files.empty())
        return false;
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    u_.mXML_ClearLog();
    u_.PCXML->mFreeQueue(tags);
    DayBase(u_, progress).mXML_LoadFiles(tags, files);
    return true;
}

void DayFiles::showTags() {
    u_.PCXML->mViewXMLQueue(tags);
}

} // namespace tq
