// The program's windows: every library's windows bound to the headless objects that open
// them. The program calls setupProgram() once at start-up.
#pragma once

namespace tq {

void setupWindows();

// The program as main() puts it together: every library's windows, the assembly on gEXD and the
// UFEBS half, then the windows of the modules the assembly registered.
void setupProgram();

} // namespace tq
