// Customs exchange (390-P, deal passports, control statements, declarations): the module's
// registration with the exchange object.
#include "exchange/core/exd.h"
#include "regulators/customs/customs_intake.h"
#include "regulators/customs/customs_form_run.h"

namespace tq::modules::customs {

void assemble(cEXD& exd) {
    (void)exd;
    assembleIntake(exd);
    assembleFormRun(exd);
}

} // namespace tq::modules::customs
