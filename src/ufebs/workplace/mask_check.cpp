#include "ufebs/workplace/mask_check.h"

#include "platform/clock.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/workplace/workplace_windows.h"

#include <mutex>

namespace tq {

MaskCheck::MaskCheck(cUFEBC& u) : u_(u) {
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    f.DATE = u_.LDATE ? u_.LDATE : today();
    f.SZPATHMASK = u_.FSVK_TEST ? u_.SZPATHMASK_SVK_TEST.view() : u_.SZPATHMASK.view();
    f.SZFILEMASK = u_.SZFILEMASK.view();
}

int MaskCheck::mCheckMasks(cUFEBC& u) {
    if (u.mInit() != 0)
        return 0;
    // Without a window (a process with no windows bound) there is nothing to look at: as if
    // the operator had closed it at once.
    WorkplaceWindows* w = WorkplaceWindows::bound();
    if (!w)
        return 0;
    MaskCheck c(u);
    c.refresh();
    return w->maskCheckWindow(u, c);
}

std::size_t MaskCheck::refresh() {
    folders.clear();
    masks.clear();
    u_.mMaskPathAnyRace(f.SZPATHMASK.view(), f.DATE, folders);
    u_.mMaskPathAnyRace(f.SZFILEMASK.view(), f.DATE, masks);
    DayBase::mFindDayFiles(folders, masks, files, {});
    return files.records();
}

} // namespace tq
