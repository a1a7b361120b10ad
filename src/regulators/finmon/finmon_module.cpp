// Financial monitoring (349-P, 4077-U, 550-P, 407-P, 443-P, 115-FZ): the module's registration with
// the exchange object.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "regulators/finmon/finmon_form_run.h"
#include "regulators/finmon/finmon_handler.h"
#include "regulators/finmon/finmon_numbers.h"

namespace tq::modules::finmon {

// Its tabs of the settings window (finmon_settings.cpp).
void assembleSettings(cEXD& exd);

void assemble(cEXD& exd) {
    (void)exd;
    assembleSettings(exd);
    assembleNumbers(exd);
    assembleIntake(exd);
    assembleFormRun(exd);
    exd.registerModule(exdHandlerModule<cExdFinmonHandler>("finmon"));
}

} // namespace tq::modules::finmon
