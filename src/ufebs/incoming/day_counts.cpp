/*
 * Shows the day's counts through the bound ToolWindows; with none bound, nothing opens.
 */
#include "ufebs/incoming/day_counts.h"

#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/tool_windows.h"

namespace tq {

int DayCounts::mViewDayCounts(cUFEBC& u) {
    u.mInit();
    if (ToolWindows* w = ToolWindows::bound())
        w->viewDayCounts(u);
    return 0;
}

} // namespace tq
