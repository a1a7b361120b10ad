// Account messages to the tax service, the pension fund and the FSS (311-P) and the account
// queries: the module's registration with the exchange object.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "regulators/tax_accounts/acc_receipts.h"
#include "regulators/tax_accounts/f311_accounts_windows.h"
#include "regulators/tax_accounts/f311_nobase_windows.h"
#include "regulators/tax_accounts/tax_accounts_form_run.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"
#include "regulators/tax_accounts/tax_accounts_intake_save.h"

namespace tq::modules::tax_accounts {

// How the receipt intake takes the receipts of its form types (tax_accounts_intake.cpp).
void assembleIntake(cEXD& exd);
// The module's part in the core's windows for the mails (tax_accounts_mail_actions.cpp).
void assembleMailActions(ExdModule& m);
// Form type 6, the account messages (tax_accounts_mail_actions.cpp).
void assembleAccountsForm(ExdModule& m);

// Its tabs of the settings window (tax_accounts_settings.cpp).
void assembleSettings(cEXD& exd);

void assemble(cEXD& exd) {
    (void)exd;
    assembleSettings(exd);
    assembleIntake(exd);
    assembleScanners(exd);
    assembleAccountMessageScanners(exd);
    assembleFormRun(exd);
    ExdModule m = exdHandlerModule<cExdTaxAccountsHandler>("tax_accounts");
    m.intakeSteps = {IntakeStep::MailCB, IntakeStep::Mail311P, IntakeStep::Mail365P,
                     IntakeStep::MailAgent};
    assembleMailActions(m);
    assembleAccountsForm(m);
    m.ownedMenuEntries.push_back(
        {"EXD", "311П - без базы", "311p", ExdMenuSlot::AfterSentLists, 70});
    m.menuEntries.push_back({"EXD", "311П - без базы", [&exd] {
                                 if (F311NoBaseWindows* w = F311NoBaseWindows::bound())
                                     w->open(exd);
                             }});
    m.actions.push_back({ExdWindow::FormEditor, "Счета", [](const ExdActionContext& c) {
                             return mF311_AccountsWindow(c.exd, c.formId);
                         }});
    m.ownedActions.push_back(
        {ExdWindow::FormEditor, "Счета", "311p", ExdActionAnswer::NotAvailable, "Счета"});
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax_accounts
