// The program's windows: every library's windows bound to the headless objects that open
// them. The program calls setupWindows() once at start-up, before assemble().
#pragma once

namespace tq {

void setupWindows();

} // namespace tq
