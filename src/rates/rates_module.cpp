// The exchange-rate download: the module's registration with the exchange object.
#include "exchange/core/exd.h"

namespace tq::modules::rates {

void assemble(cEXD& exd) {
    (void)exd;
}

} // namespace tq::modules::rates
