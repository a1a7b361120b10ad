#include "ufebs/incoming/pick_windows.h"

#include "platform/window_binding.h"

namespace tq {

namespace {
constinit WindowBinding<PickWindows> gPickWindows;
}

PickWindows* PickWindows::setPickWindows(PickWindows* w) {
    return gPickWindows.set(w);
}
PickWindows* PickWindows::pickWindows() {
    return gPickWindows.get();
}

} // namespace tq
