#include "regulators/tax_accounts/tax_accounts_form_run.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/form/form_run.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/fns211_list.h"
#include "regulators/tax_accounts/tax_accounts_numbers.h"

namespace tq::modules::tax_accounts {

void assembleFormRun(cEXD& exd) {
    ExdModule fns211 = fns211Module();
    fns211.handoffs[47] = [](cExdFormRun& run) {
        run.part<cExdFns211List>().RefreshFns211List(run);
        return run.showRunTab(kFns211Tab);
    };
    fns211.formRunTabs = {{kFns211Tab}};
    exd.registerModule(std::move(fns211));

    ExdModule p311 = p311Module();
    p311.handoffs[31] = [](cExdFormRun&) {
        message("mRunSteps", "Заглушка 311П");
        return ExdStepEnd::Next;
    };
    p311.handoffs[32] = [](cExdFormRun&) {
        message("mRunSteps", "Заглушка");
        return ExdStepEnd::Next;
    };
    exd.registerModule(std::move(p311));
}

} // namespace tq::modules::tax_accounts
