// WorkplaceWindows: the workplace's own windows - the main window "УФЭБС v.4.05" and
// "Прохождение документа". The UI library binds them at start-up; tests bind their own.
// Unbound, the main window answers UFEBS_NOT_AVAILABLE and the history shows nothing.
#pragma once

#include "platform/queue.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/workplace/workplace_rows.h"

namespace tq {

class cUFEBC;

class WorkplaceWindows {
public:
    virtual ~WorkplaceWindows() = default;
    // The main window on the object's day tree; returns when it closes (0).
    virtual int mainWindow(cUFEBC& u, int onlyUfebs) = 0;
    // "Прохождение документа" over a built history; returns when it closes.
    virtual int historyWindow(cUFEBC& u, const gEDRef& ref, Queue<tqEDLog>& log) = 0;
};

WorkplaceWindows* setWorkplaceWindows(WorkplaceWindows* w);
WorkplaceWindows* workplaceWindows();

} // namespace tq
