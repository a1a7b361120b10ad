// PickWindows: the pick windows of the UFEBS object ("Выбор ED", "Поиск EPD", "Выбор PEPD").
// The UI library binds them at start-up; tests bind their own. Unbound, a pick answers 0 and
// shows nothing.
#pragma once

#include "platform/bound_windows.h"

namespace tq {

class EdOfDayPick;
class EpdPick;
class PepdPick;

class PickWindows : public BoundWindows<PickWindows> {
public:
    virtual ~PickWindows() = default;
    // Each runs its window over the state (modal) and returns when it closes; the state's
    // `result` is the answer.
    virtual void selectEDOfDay(EdOfDayPick& p) = 0;
    virtual void pickEPD(EpdPick& p) = 0;
    virtual void selectPEPD(PepdPick& p) = 0;
};

} // namespace tq
