// The notary pledge registry exchange: the module's registration with the exchange object.
#include "exchange/core/exd.h"

namespace tq::modules::notary {

void assemble(cEXD& exd) {
    (void)exd;
}

} // namespace tq::modules::notary
