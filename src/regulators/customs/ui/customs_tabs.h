// The customs module's tabs of the form processing window, bound by its window setup.
#pragma once

namespace tq::modules::customs {

void bindFormRunTabs();

} // namespace tq::modules::customs
