// The handler's mail services: the notices the receipt run queues and the mail agent's wake.
#include "regulators/tax_accounts/tax_accounts_handler.h"

#include "exchange/core/exd.h"
#include "regulators/tax_accounts/f311_names.h"

namespace tq::modules::tax_accounts {

cExdTaxAccountsHandler::~cExdTaxAccountsHandler() {
    if (agent_)
        agent_->mStopMailAgent();
}

cEXD_eMail& cExdTaxAccountsHandler::mail() {
    // The journal's open (any thread), the receipt run and the windows may ask first.
    std::lock_guard lock(makeMutex_);
    if (!mail_)
        mail_ = std::make_unique<cEXD_eMail>(*PCEXD);
    return *mail_;
}

cMailAgent& cExdTaxAccountsHandler::agent() {
    cEXD_eMail& m = mail();
    std::lock_guard lock(makeMutex_);
    if (!agent_)
        agent_ = std::make_unique<cMailAgent>(m);
    return *agent_;
}

int cExdTaxAccountsHandler::mIntakeStep(IntakeStep step, QKVT* e, int32_t) {
    if (!PCEXD)
        return EXD_NOT_AVAILABLE;
    switch (step) {
    case IntakeStep::MailAgent:
        return agent().mStartMailAgent();
    case IntakeStep::MailCB:
        return e ? mail().mAdd_CB(*e) : 0;
    case IntakeStep::Mail311P:
        if (!e)
            return 0;
        return mail().mAdd_311P_KVT(e->ID_LIST, e->ID_SENT, e->LSUBTYPE, e->SZACCNAME.view(),
                                    e->SZACC.view(), e->SZBUFF2.view(), e->SZFILE2.view(),
                                    e->SZOKUD.view(), e->SZDESCR.view());
    case IntakeStep::Mail365P:
        if (!e)
            return 0;
        return mail().mAdd_365P_First(e->ID_LIST, e->ID_SENT, e->SZBUFF1.view(), e->SZFILE1.view(),
                                      e->SZOKUD.view(), e->SZDESCR.view());
    default:
        return EXD_NOT_AVAILABLE;
    }
}

int cExdTaxAccountsHandler::mIntakeParseName(int32_t formType, std::string_view name,
                                             int32_t reading, std::string& okud,
                                             std::string& rnko, std::string& dtmo) {
    if (formType != 6)
        return EXD_NOT_AVAILABLE;
    G311P_FN_V2 g = mF311_ParseFileName(name);
    okud = g.OKUD.str();
    rnko = reading == 2 ? g.RNKO2.str() : g.RNKO.str();
    dtmo = g.DTMO.str();
    return 0;
}

} // namespace tq::modules::tax_accounts
