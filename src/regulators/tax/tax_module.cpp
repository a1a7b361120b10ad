// The tax service's requests, decisions and orders (440-P, 365-P): the module's registration with the exchange object.
#include "exchange/core/exd.h"
#include "regulators/tax/tax_intake.h"

namespace tq::modules::tax {

void assemble(cEXD& exd) {
    (void)exd;
    assembleIntake(exd);
}

} // namespace tq::modules::tax
