// The windows of the information messages, bound to the headless library by
// setupUfebsInfoWindows(), which the program calls once at start-up.
#pragma once

namespace tq {

void setupUfebsInfoWindows();

} // namespace tq
