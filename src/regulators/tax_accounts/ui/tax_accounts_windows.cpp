// Account messages to the tax service, the pension fund and the FSS (311-P) and the account
// queries: the module's windows.
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "regulators/tax_accounts/tax_accounts_windows.h"
#include "regulators/tax_accounts/ui/f311_accounts_window.h"
#include "regulators/tax_accounts/ui/f311_form_window.h"
#include "regulators/tax_accounts/ui/f311_nobase_window.h"
#include "regulators/tax_accounts/ui/mail_accounts_window.h"
#include "regulators/tax_accounts/ui/mail_queue_window.h"
#include "regulators/tax_accounts/ui/tax_accounts_tabs.h"
#include "regulators/tax_accounts/ui/tax_office_list_window.h"
#include "regulators/tax_accounts/ui/tax_office_window.h"

namespace tq::modules::tax_accounts {

namespace {

// Answers the module's window calls with windows made on the stack: each is built, run until it
// closes and destroyed as the call returns, so results are copied out before that.
class TaxAccountsWindowsImpl : public TaxAccountsWindows {
public:
    int32_t mBrowse_eMailList(cEXD_eMail& mail) override {
        MailAccountsWindow w(mail);
        // chosen() counts only when the window closed with 1; any other close gives 0.
        return w.run() == 1 ? w.chosen() : 0;
    }
    int32_t mBrowse_eMailData(cEXD_eMail& mail) override {
        MailQueueWindow w(mail, today());
        return w.run() == 1 ? w.chosen() : 0;
    }
    void mViewTaxOffice(const tqNO& office) override {
        TaxOfficeWindow w(office);
        w.run();
    }
    int mF311_FormRunWindow(cF311FormModel& model) override {
        F311FormWindow w(model.exd(), model);
        return w.run();
    }
    bool mTaxOfficeList(cTaxOffices& offices, tqNO& chosen) override {
        TaxOfficeListWindow w(offices.list());
        // The position is checked against the list before it is used; on false the caller's
        // `chosen` keeps its value.
        if (w.run() != 1 || !offices.list().get(w.chosen()))
            return false;
        chosen = *offices.list().get(w.chosen());
        return true;
    }
};

} // namespace

void setupWindows() {
    bindFormRunTabs();
    // Static because bind() is given only its address, which must stay valid after this function
    // returns.
    static TaxAccountsWindowsImpl windows;
    TaxAccountsWindows::bind(&windows);
    bindF311NoBaseWindow();
    bindF311AccountsWindow();
}

} // namespace tq::modules::tax_accounts
