#include "regulators/cbr_reports/cbr_reports_form_run.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "regulators/cbr_reports/cbr_reports_numbers.h"

namespace tq::modules::cbr_reports {

void assembleFormRun(cEXD& exd) {
    ExdModule violations = p308Module();
    violations.formRunTabs = {{k308pTab, 5}, {k2828uTab}};
    exd.registerModule(std::move(violations));
}

} // namespace tq::modules::cbr_reports
