// Bank of Russia reports in transport containers: the module's registration with the exchange
// object.
#include "exchange/core/exd.h"
#include "regulators/cbr_reports/cbr_reports_form_run.h"

namespace tq::modules::cbr_reports {

void assemble(cEXD& exd) {
    (void)exd;
    assembleFormRun(exd);
}

} // namespace tq::modules::cbr_reports
