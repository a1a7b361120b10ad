// Customs exchange (390-P, deal passports, control statements, declarations): the module's windows.
#include "regulators/customs/ui/customs_tabs.h"

namespace tq::modules::customs {

void setupWindows() {
    bindFormRunTabs();
}

} // namespace tq::modules::customs
