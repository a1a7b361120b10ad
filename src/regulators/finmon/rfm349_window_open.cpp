// The 349-P and 4077-U form windows as the handlers and the module's form types open them, and
// their outgoing runs.
#include "exchange/core/exd.h"
#include "regulators/finmon/finmon_windows.h"
#include "regulators/finmon/p550.h"
#include "regulators/finmon/rfm349.h"
#include "regulators/finmon/rfm349_form.h"
#include "regulators/finmon/u4077.h"

namespace tq {

namespace modules::finmon {

// Builds the form model for one form kind and hands it to the bound window object; thin class
// methods pick the kind and pass their exchange object along. A model that does not load and an
// absent window binding both end in 0, as a window that ran does, so 0 does not tell the caller
// that a form was shown.
int openRfm349Window(cEXD& exd, const FsfmFormKind& kind, int32_t formId) {
    cRfm349FormModel model(exd, kind, formId, 0);
    if (!model.load())
        return 0;
    if (FinmonWindows* w = FinmonWindows::bound())
        w->mRfm349FormRunWindow(model);
    return 0;
}

} // namespace modules::finmon

int cEXD_349P::mFormRunWindow(int32_t formId) {
    // The only failure the method reports itself: without an exchange object there is nothing to
    // build the model on.
    if (!PCEXD)
        return -1;
    return modules::finmon::openRfm349Window(*PCEXD, modules::finmon::kind349(), formId);
}

int cEXD_349P::mRunMake(Queue<tqRunMsg>& trace, Queue<modules::finmon::tqRfm349Row>& list,
                        int32_t date, int32_t formId) {
    if (!PCEXD)
        return -1;
    // The run works directly on the caller's trace and list queues, and its result goes back
    // unchanged.
    return modules::finmon::rfm349RunMake(*PCEXD, modules::finmon::kind349(), trace, list, date,
                                          formId);
}

int cEXD_4077U::mFormRunWindow(int32_t formId) {
    if (!PCEXD)
        return -1;
    return modules::finmon::openRfm349Window(*PCEXD, modules::finmon::kind4077(), formId);
}

int cEXD_4077U::mRunMake(Queue<tqRunMsg>& trace, Queue<modules::finmon::tqRfm349Row>& list,
                         int32_t date, int32_t formId) {
    if (!PCEXD)
        return -1;
    return modules::finmon::rfm349RunMake(*PCEXD, modules::finmon::kind4077(), trace, list, date,
                                          formId);
}

int cEXD_550P::mFormRunWindow(int32_t formId) {
    if (!PCEXD)
        return -1;
    return modules::finmon::openRfm349Window(*PCEXD, modules::finmon::kind550(), formId);
}

} // namespace tq
