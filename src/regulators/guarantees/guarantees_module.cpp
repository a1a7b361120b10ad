// Bank guarantees (545-P): the module's registration with the exchange object.
#include "exchange/core/exd.h"

namespace tq::modules::guarantees {

void assemble(cEXD& exd) {
    (void)exd;
}

} // namespace tq::modules::guarantees
