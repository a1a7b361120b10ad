// cEXD_Def: the settings object of the exchange half (one per exchange object, in PCEXD_DEF).
// It reads and writes the workstation settings of section "EXD", refreshes the branch list,
// fills the catalogues of step kinds and form types, builds the default forms of an empty
// journal and the default step sets of the form types, and opens the settings window.
//
// Reads and saves are serialised: every window thread loads the settings into the one shared
// exchange object, and the settings window saves into it.
#pragma once

#include "exchange/core/exd_settings_handler.h"
#include "exchange/settings/exd_settings_copy.h"
#include "formats/cabinet/cab.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <memory>
#include <mutex>

namespace tq {

class ExdSettingsWindows;

// One entry of the format-date list ("Установить дату XML").
struct tqFormDate {
    cstring<13> SZCODE;
    cstring<65> SZNAME;
    int32_t LDATE = 0;
};
TQ_RECORD(tqFormDate, TQ_FIELD(SZCODE), TQ_FIELD(SZNAME), TQ_FIELD(LDATE))

class cEXD_Def : public ExdSettingsHandler {
public:
    // ---- The exchange core's entry points ----------------------------------------------------
    int mLoadSettings() override { return mReadIni(); }
    int mSettingsWindow() override;
    int mMaintenanceWindow() override;
    // The keys of the settings table: what a journal import may write.
    std::vector<std::string> mSettingKeys() override;
    int mFillFormTypes() override { return mFill_qType(); }
    int mFillStepKinds(int32_t flag) override { return mFill_qStepKinds(flag); }
    int mBuildDefSteps(int32_t idList, Queue<ZN_EXDStep>& steps, int32_t options) override;
    int mBuildDefStepsOf(const ZN_EXDList& form, Queue<ZN_EXDStep>& steps) override;
    int mOfferDefaultForms(Queue<ZN_EXDList>& forms) override { return mAskDefaultForms(forms); }
    // The format dates of the default forms as the reporting program's XML-only dates.
    int mFillKlikoCodes(Queue<tqKlikoCode>& codes) override;

    // ---- Settings ----------------------------------------------------------------------------
    // Reads every key into the exchange object and refreshes what depends on it; 0.
    int mReadIni();
    // Saves the working copy: every key whose value differs from the exchange object is stored
    // there and written (an extension-export group as a whole); a change of the bank's identity
    // reopens the journal in its new folder. 0 done; -1 when some key could not be written
    // (the operator is told which; the exchange object holds the new values all the same).
    int mWriteIni(ExdSettingsCopy& copy);
    int mWriteExtGroups(ExdSettingsCopy& copy);
    // The working copy of the exchange object's current values.
    ExdSettingsCopy mCopyFromExd() const;
    // Refills PQBRANCH from the built-in branch list of the registration number (head office
    // only); returns the branch number.
    int mFillBranches();
    int mLowerTypeSendTo();
    int mReadExtGroups();

    // ---- Catalogues
    // ------------------------------------------------------------------------------
    int mFill_qStepKinds(int32_t reload);
    int mFill_qType();

    // ---- Default forms -----------------------------------------------------------------------
    int mAskDefaultForms(Queue<ZN_EXDList>& forms);
    int mDefaultForms(Queue<ZN_EXDList>& forms);
    int mDefaultFormDates(Queue<tqFormDate>& dates);

    // ---- Default steps -----------------------------------------------------------------------
    // Builds the default steps of form `formID` (its type from `forms`): appended to `steps`
    // with `append` set, otherwise the form's stored steps are replaced by them in one
    // transaction. Returns 0.
    int mSetDefaultSteps(const Queue<ZN_EXDList>& forms, Queue<ZN_EXDStep>& steps, int32_t formID,
                         int32_t append, int32_t withGeneral);

    // ---- The cabinet trial ---------------------------------------------------------------------
    // The cabinet binding's trial (Ctrl+T of the settings window): the binding is made and
    // loaded on first use; its result, or -1 when the library could not be loaded (after the
    // binding's message).
    int mInitCab();

    // ---- Windows -----------------------------------------------------------------------------

private:
    mutable std::recursive_mutex mutex_;
    std::unique_ptr<cCAB> PCCAB;
};

} // namespace tq
