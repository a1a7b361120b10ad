// The tax service's requests, decisions and orders (440-P, 365-P): the module's registration with
// the exchange object.
#include "exchange/core/exd.h"
#include "regulators/tax/tax_numbers.h"

namespace tq::modules::tax {

// How the receipt intake takes the receipts of its form types (tax_intake.cpp).
void assembleIntake(cEXD& exd);
// The intake of the tax service's 440-P archives (fns440_intake.cpp).
void assembleFns440Intake(cEXD& exd);
// The office's notices on the bank's 440-P archives (fns440_notices.cpp).
void assembleFns440Notices(cEXD& exd);
// The office's notices on the bank's 365-P archives (fns365_notices.cpp).
void assembleFns365Notices(cEXD& exd);
// The intake of the tax service's 365-P archives (fns365_intake.cpp).
void assembleFns365Intake(cEXD& exd);
// The windows of 365-P material (fns365_view.cpp).
void assembleFns365Views(cEXD& exd);

// Its tabs of the settings window (tax_settings.cpp).
void assembleSettings(cEXD& exd);

void assemble(cEXD& exd) {
    (void)exd;
    assembleSettings(exd);
    assembleNumbers(exd);
    assembleIntake(exd);
    assembleFns440Intake(exd);
    assembleFns440Notices(exd);
    assembleFns365Notices(exd);
    assembleFns365Intake(exd);
    assembleFns365Views(exd);
}

} // namespace tq::modules::tax
