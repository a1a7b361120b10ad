// The numbers of the customs and currency-control exchanges: their form types, step kinds, their
// catalogue rows, step panels and default step sets.
#pragma once

#include "exchange/core/exd_module.h"

namespace tq::modules::customs {

// Deal passports (form types 13 and 19, step kinds 33 and 34).
ExdModule psModule();
// CKKI requests (form type 14, step kinds 39 and 40).
ExdModule ckkiModule();
// Customs declarations (form type 17, step kinds 43 and 44).
ExdModule gtdModule();
// Currency-violation notices under 4498-U (form type 16, step kinds 41 and 42).
ExdModule u4498Module();
// Messages under 390-P (form type 24, step kinds 55, 56, 67 and 68).
ExdModule fts390Module();
// Bank control statements (form type 31, step kinds 69 and 70).
ExdModule divbkModule();

// Registers the modules of this folder described by their numbers alone.
void assembleNumbers(cEXD& exd);

} // namespace tq::modules::customs
