// Customs exchange (390-P, deal passports, control statements, declarations): the module's
// registration with the exchange object.
#include "exchange/core/exd.h"
#include "regulators/customs/control_statements/vbk_intake.h"
#include "regulators/customs/currency_violations/vf_form.h"
#include "regulators/customs/currency_violations/vf_intake.h"
#include "regulators/customs/customs_form_run.h"
#include "regulators/customs/customs_intake_save.h"
#include "regulators/customs/customs_numbers.h"
#include "regulators/customs/deal_passports/ps_intake.h"
#include "regulators/customs/declarations/declarations_module.h"
#include "regulators/customs/fts390/fts390_form.h"
#include "regulators/customs/fts390/fts390_intake.h"
#include "regulators/customs/ukvbk_form.h"

namespace tq::modules::customs {

// How the receipt intake takes the receipts of its form types (customs_intake.cpp).
void assembleIntake(cEXD& exd);
// The module "fts": the routing window between the TU and the branches (fts_routing_windows.cpp).
void assembleRouting(cEXD& exd);

// Its tabs of the settings window (customs_settings.cpp).
void assembleSettings(cEXD& exd);

void assemble(cEXD& exd) {
    (void)exd;
    assembleSettings(exd);
    assembleNumbers(exd);
    assembleIntake(exd);
    assembleScanners(exd);
    assembleFts390Intake(exd);
    assemblePsIntake(exd);
    assembleFormRun(exd);
    assembleFts390Form(exd);
    assembleVfForm(exd);
    assembleVfIntake(exd);
    assembleVbkIntake(exd);
    assembleUkvbkForm(exd);
    assembleRouting(exd);
    assembleDeclarations(exd);
}

} // namespace tq::modules::customs
