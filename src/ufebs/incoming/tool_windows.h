// ToolWindows: the UFEBS object's tool windows - the code lists, the day's files, the day's
// counts, the core-system load. The UI library binds them at start-up; tests bind their own.
// Unbound, nothing is shown.
#pragma once

#include "platform/bound_windows.h"

namespace tq {

class cUFEBC;
class DayFiles;
class AbsLoad;

class ToolWindows : public BoundWindows<ToolWindows> {
public:
    virtual ~ToolWindows() = default;
    // Each returns when its window closes.
    virtual void viewListCodes(cUFEBC& u) = 0;
    virtual void viewDayFiles(DayFiles& d) = 0;
    virtual void viewDayCounts(cUFEBC& u) = 0;
    virtual void runLoadInABS(AbsLoad& l) = 0;
};

} // namespace tq
