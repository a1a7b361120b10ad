// Bank of Russia reports in transport containers: the module's windows.
#include "regulators/cbr_reports/ui/cbr_reports_tabs.h"

namespace tq::modules::cbr_reports {

void setupWindows() {
    bindFormRunTabs();
}

} // namespace tq::modules::cbr_reports
