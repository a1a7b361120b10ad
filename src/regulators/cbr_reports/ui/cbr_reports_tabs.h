// The Bank of Russia reports module's tabs of the form processing window, bound by its window
// setup.
#pragma once

namespace tq::modules::cbr_reports {

void bindFormRunTabs();

} // namespace tq::modules::cbr_reports
