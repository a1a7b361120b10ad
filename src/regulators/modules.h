// The modules of the module list, registered and bound together.
#pragma once

namespace tq {

class cEXD;

// Registers every module of the list with the exchange object, in the list's order.
void assembleModules(cEXD& exd);

} // namespace tq
