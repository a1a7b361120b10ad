// The numbers of the financial-monitoring exchanges: their form types, step kinds, their
// catalogue rows, step panels and default step sets.
#pragma once

#include "exchange/core/exd_module.h"

namespace tq::modules::finmon {

// 115-FZ messages (form type 4, step kinds 49 and 50).
ExdModule fz115Module();
// Refusals (form type 18, step kinds 45 and 46).
ExdModule fsfmModule();
// 407-P (form type 21, step kinds 51 and 52), 443-P (23; 53, 54), 349-P (26; 59, 60), 4077-U
// (28; 63, 64) and 550-P (29; 65, 66).
ExdModule p407Module();
ExdModule p443Module();
ExdModule p349Module();
ExdModule u4077Module();
ExdModule p550Module();

// Registers the modules of this folder described by their numbers alone.
void assembleNumbers(cEXD& exd);
// How the receipt intake takes the receipts of its form types (finmon_intake.cpp).
void assembleIntake(cEXD& exd);

} // namespace tq::modules::finmon
