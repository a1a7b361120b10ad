// Bank guarantees (545-P): the module's registration with the exchange object.
#include "exchange/core/exd.h"
#include "regulators/guarantees/guarantees_numbers.h"

namespace tq::modules::guarantees {

// How the receipt intake takes the receipts of its form types (guarantees_intake.cpp).
void assembleIntake(cEXD& exd);

void assemble(cEXD& exd) {
    (void)exd;
    assembleNumbers(exd);
    assembleIntake(exd);
}

} // namespace tq::modules::guarantees
