// The windows of the UFEBS message core, bound to the headless object by
// setupUfebsCoreWindows(), which the program calls once at start-up.
#pragma once

namespace tq {

void setupUfebsCoreWindows();

} // namespace tq
