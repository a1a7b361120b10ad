// The tax-service account module's tab of the form processing window, bound by its window setup.
#pragma once

namespace tq::modules::tax_accounts {

void bindFormRunTabs();

} // namespace tq::modules::tax_accounts
