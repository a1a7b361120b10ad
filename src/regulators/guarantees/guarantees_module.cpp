// Bank guarantees (545-P): the module's registration with the exchange object.
#include "exchange/core/exd.h"
#include "regulators/guarantees/guarantees_intake.h"

namespace tq::modules::guarantees {

void assemble(cEXD& exd) {
    (void)exd;
    assembleIntake(exd);
}

} // namespace tq::modules::guarantees
