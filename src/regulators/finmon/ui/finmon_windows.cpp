// Financial monitoring (349-P, 4077-U, 550-P, 407-P, 443-P, 115-FZ): the module's windows.
#include "regulators/finmon/ui/finmon_tabs.h"

namespace tq::modules::finmon {

void setupWindows() {
    bindFormRunTabs();
}

} // namespace tq::modules::finmon
