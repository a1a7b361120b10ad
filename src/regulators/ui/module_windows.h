// The windows of every module of the module list.
#pragma once

namespace tq {

// Binds every module's windows to its headless objects, once at start-up, after the assembly
// registered the modules.
void setupModuleWindows();

} // namespace tq
