// The numbers of the bank guarantees' exchange: its form type, step kinds, their catalogue rows
// and default step set.
#pragma once

#include "exchange/core/exd_module.h"

namespace tq::modules::guarantees {

// Guarantees sent to the customs service (form type 27, step kinds 61 and 62).
ExdModule bgModule();

// Registers the modules of this folder described by their numbers alone.
void assembleNumbers(cEXD& exd);

} // namespace tq::modules::guarantees
