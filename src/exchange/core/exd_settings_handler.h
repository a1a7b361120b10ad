// ExdSettingsHandler: the settings handler `cEXD_Def` as the exchange core calls it. The
// settings subsystem derives its handler from this class and registers it; without it every
// service answers EXD_NOT_AVAILABLE and fills nothing.
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_object.h"
#include "exchange/core/journal_records.h"
#include "platform/queue.h"

#include <string>
#include <vector>

namespace tq {

// A report code of the Bank of Russia reporting program with the date from which its report
// is sent as XML only; ID marks the form that takes the date.
struct tqKlikoCode {
    cstring<12> SZCODE;
    int32_t LDATE = 0;
    cstring<64> SZNAME;
    int32_t ID = 0;
};
TQ_RECORD(tqKlikoCode, TQ_FIELD(SZCODE), TQ_FIELD(LDATE), TQ_FIELD(SZNAME), TQ_FIELD(ID))

class ExdSettingsHandler : public ExdObject {
public:
    // Reads every catalogued key of section "EXD" into the exchange object.
    virtual int mLoadSettings() { return EXD_NOT_AVAILABLE; }
    virtual int mSettingsWindow() { return EXD_NOT_AVAILABLE; }
    // The keys of section "EXD" the settings catalogue knows (empty: no catalogue).
    virtual std::vector<std::string> mSettingKeys() { return {}; }
    // The journal maintenance window (export, import and repair of the journal files).
    virtual int mMaintenanceWindow() { return EXD_NOT_AVAILABLE; }
    // Fills PQTYPE of the exchange object with the form types.
    virtual int mFillFormTypes() { return EXD_NOT_AVAILABLE; }
    // Fills PQSTEPS with the step kinds (1 empties it first).
    virtual int mFillStepKinds(int32_t /*flag*/) { return EXD_NOT_AVAILABLE; }
    // Builds the default step set of the form's type. options: 1 with the general default
    // steps for a form of type 1; 2 the form's stored steps are replaced by the set (in one
    // transaction), otherwise the set is added to the queue and nothing is stored.
    virtual int mBuildDefSteps(int32_t /*idList*/, Queue<ZN_EXDStep>& /*steps*/,
                               int32_t /*options*/) {
        return EXD_NOT_AVAILABLE;
    }
    // The same set for a form not yet in the journal (its record as it will be written),
    // added to the queue; nothing is stored.
    virtual int mBuildDefStepsOf(const ZN_EXDList& /*form*/, Queue<ZN_EXDStep>& /*steps*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Asks whether to fill the empty forms list with the default forms and, on Yes, adds
    // them to the list; 0 on No.
    virtual int mOfferDefaultForms(Queue<ZN_EXDList>& /*forms*/) { return EXD_NOT_AVAILABLE; }
    // Empties the list and fills it with the reporting program's report codes and their
    // XML-only dates, in code order.
    virtual int mFillKlikoCodes(Queue<tqKlikoCode>& /*codes*/) { return EXD_NOT_AVAILABLE; }
};

} // namespace tq
