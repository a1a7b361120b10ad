// Account messages to the tax service, the pension fund and the FSS (311-P) and the account queries: the module's windows.
namespace tq::modules::tax_accounts {

void setupWindows() {}

} // namespace tq::modules::tax_accounts
