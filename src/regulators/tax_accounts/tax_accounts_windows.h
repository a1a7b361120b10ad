// The windows of the tax-accounts module as its headless side opens them: the mail accounts,
// the mail queue and the tax offices. The module's window library binds them
// (setupWindows); unbound, an action that needs one of them says it is not available.
#pragma once

#include "platform/bound_windows.h"

#include <cstdint>

namespace tq::modules::tax_accounts {

class cEXD_eMail;
class cF311FormModel;
class cTaxOffices;
struct tqNO;

class TaxAccountsWindows : public BoundWindows<TaxAccountsWindows> {
public:
    virtual ~TaxAccountsWindows() = default;
    // "EMail отправители": the ID chosen with "Выбрать", else 0.
    virtual int32_t mBrowse_eMailList(cEXD_eMail& mail) = 0;
    // "EMail Data": the ID chosen with "Выбрать", else 0.
    virtual int32_t mBrowse_eMailData(cEXD_eMail& mail) = 0;
    // "Налоговая": one office, until closed.
    virtual void mViewTaxOffice(const tqNO& office) = 0;
    // "Список налоговых": true and the chosen office, false when closed without a choice.
    virtual bool mTaxOfficeList(cTaxOffices& offices, tqNO& chosen) = 0;

    // "Дата отчета": the account-message form, its listing loaded. 0 when closed.
    virtual int mF311_FormRunWindow(cF311FormModel& model) = 0;
};

} // namespace tq::modules::tax_accounts
