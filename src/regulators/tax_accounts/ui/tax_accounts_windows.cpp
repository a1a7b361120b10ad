// Account messages to the tax service, the pension fund and the FSS (311-P) and the account
// queries: the module's windows.
#include "regulators/tax_accounts/ui/f311_accounts_window.h"
#include "regulators/tax_accounts/ui/f311_nobase_window.h"
#include "regulators/tax_accounts/ui/tax_accounts_tabs.h"

namespace tq::modules::tax_accounts {

void setupWindows() {
    bindFormRunTabs();
    bindF311NoBaseWindow();
    bindF311AccountsWindow();
}

} // namespace tq::modules::tax_accounts
