#include "ufebs/incoming/tool_windows.h"

#include "platform/window_binding.h"

namespace tq {

namespace {
constinit WindowBinding<ToolWindows> gToolWindows;
}

ToolWindows* ToolWindows::setToolWindows(ToolWindows* w) {
    return gToolWindows.set(w);
}
ToolWindows* ToolWindows::toolWindows() {
    return gToolWindows.get();
}

} // namespace tq
