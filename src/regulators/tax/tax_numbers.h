// The numbers of the tax service's exchange: its form type, step kinds, their catalogue rows,
// step panels and default step set.
#pragma once

#include "exchange/core/exd_module.h"

namespace tq::modules::tax {

// The 440-P and 365-P requests (form type 15, step kinds 37 and 38).
ExdModule p440Module();

// Registers the modules of this folder described by their numbers alone.
void assembleNumbers(cEXD& exd);

} // namespace tq::modules::tax
