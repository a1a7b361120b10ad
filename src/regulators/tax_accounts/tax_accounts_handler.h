// The tax-accounts module's handler: the state the 311-P account messages keep for the whole
// program, the list of balance-account prefixes whose accounts go into transport files of
// type 2 (read from "data\TF2_311p.lst"). Reached through the registry:
// exd.modules().handler<cExdTaxAccountsHandler>().
#pragma once

#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_journal_companion.h"
#include "exchange/core/exd_tax_accounts_services.h"
#include "exchange/core/exd_object.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "regulators/tax_accounts/exd_email.h"
#include "regulators/tax_accounts/exd_email_agent.h"
#include "regulators/tax_accounts/tax_offices.h"

#include <memory>
#include <mutex>

namespace tq::modules::tax_accounts {

// A balance-account prefix of transport files of type 2.
struct tq311Bal {
    cstring<31> SZBAL;
};
TQ_RECORD(tq311Bal, TQ_FIELD(SZBAL))

// Registered as the module "tax_accounts".
class cExdTaxAccountsHandler : public ExdObject,
                               public ExdIntakeHandler,
                               public ExdJournalCompanion,
                               public ExdTaxAccountsServices {
public:
    ~cExdTaxAccountsHandler() override;
    // The mail notices of a receipt entry and the wake of the mail agent.
    int mIntakeStep(IntakeStep step, QKVT* entry, int32_t flag) override;
    // The binding keys of an account receipt's name: reading 1 gives OKUD, RNKO and DTMO,
    // reading 2 the bank number as the tax service writes it (RNKO2).
    int mIntakeParseName(int32_t formType, std::string_view name, int32_t reading,
                         std::string& okud, std::string& rnko, std::string& dtmo) override;

    // The program's one mail object and mail agent (made on first use).
    cEXD_eMail& mail();
    cMailAgent& agent();
    // Stops the agent when it runs (the exchange main window closes).
    void stopAgent();

    // The mail files open and close with the journal; the export window exports them.
    void mJournalOpened() override;
    void mJournalClosed() override;
    int mExportFile2Txt(std::string_view name) override;

    // The move-file queue of a receipt run, the receipt text of kind 8.
    int mAdd_qMoveFile(Queue<tqKvtTransfer>& queue, std::string_view fileName,
                       std::string_view targetFolder, std::string_view currentPath) override;
    int mGetKVTText_Kind8(int32_t idSent, std::string& text) override;
    // The notification mails other regulators queue.
    int mAdd_GF(int32_t formId, int32_t gfId, std::string_view body,
                std::string_view subject) override {
        return mail().mAdd_GF(formId, gfId, body, subject);
    }
    int mAdd_First(int32_t formId, int32_t sentId, std::string_view code, std::string_view descr,
                   std::string_view subject, std::string_view body) override {
        return mail().mAdd_First(formId, sentId, code, descr, subject, body);
    }

    // The tax offices (one list for the program, loaded on first use) and their windows:
    // 0 shown, -1 not in the list, -2 an empty code.
    cTaxOffices& taxOffices() { return taxOffices_; }
    int mViewTaxOffice(std::string_view code) override;
    int mLoadTaxOffices() override;
    int mTaxOfficeName(std::string_view code, std::string& name) override;
    std::size_t mTaxOfficeCount() override { return taxOffices_.list().records(); }
    int mTaxOfficeListWindow() override {
        tqNO chosen;
        mTaxOfficeList(chosen);
        return 0;
    }
    // The list window; the chosen office (false when none was chosen).
    bool mTaxOfficeList(tqNO& chosen);

    Queue<tq311Bal> PQ311_TF2;

private:
    std::mutex makeMutex_; // the lazy making of the two below
    std::unique_ptr<cEXD_eMail> mail_;
    std::unique_ptr<cMailAgent> agent_;
    cTaxOffices taxOffices_;
};

} // namespace tq::modules::tax_accounts
