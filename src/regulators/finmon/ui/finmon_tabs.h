// The financial-monitoring module's tabs of the form processing window, bound by its window
// setup.
#pragma once

namespace tq::modules::finmon {

void bindFormRunTabs();

} // namespace tq::modules::finmon
