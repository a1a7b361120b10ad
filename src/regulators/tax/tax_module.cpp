// The tax service's requests, decisions and orders (440-P, 365-P): the module's registration with the exchange object.
#include "exchange/core/exd.h"
#include "regulators/tax/tax_numbers.h"

namespace tq::modules::tax {

void assemble(cEXD& exd) {
    (void)exd;
    assembleNumbers(exd);
}

} // namespace tq::modules::tax
