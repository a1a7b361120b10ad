// Bank of Russia reports in transport containers: the module's registration with the exchange object.
#include "exchange/core/exd.h"

namespace tq::modules::cbr_reports {

void assemble(cEXD& exd) {
    (void)exd;
}

} // namespace tq::modules::cbr_reports
