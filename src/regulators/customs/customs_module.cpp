// Customs exchange (390-P, deal passports, control statements, declarations): the module's registration with the exchange object.
#include "exchange/core/exd.h"

namespace tq::modules::customs {

void assemble(cEXD& exd) {
    (void)exd;
}

} // namespace tq::modules::customs
