/*
 * Loads a form record and collects the masks held by its active steps, tracing each one as it is
 * found. The journal files are opened before the first read, and a missing form ends the call
 * before any step is loaded. When several active steps share a kind, the last one read supplies
 * the mask.
 */
#include "regulators/finmon/fsfm_form_steps.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/text_trim.h"

namespace tq::modules::finmon {

bool fsfmReadFormSteps(cEXD& exd, int32_t formId, int32_t list, const char* listText, int32_t out,
                       Queue<tqRunMsg>& trace, FsfmFormSteps& s) {
    exd.journal().mOpenFiles();
    if (exd.journal().mGet_EXDList_rec(s.form, formId) != 0)
        return false;
    s.name = std::string(trimRight(s.form.szName.view()));
    s.pathMask = std::string(trimRight(s.form.szFN.view()));
    exd.mQLog(trace, "Маска пути: " + s.pathMask);
    Queue<ZN_EXDStep> steps;
    exd.journal().mFill_qSteps(steps, formId, 2);
    for (const ZN_EXDStep& st : steps) {
        if (st.lStatus == 0)
            continue;
        // Tested first, so if both kinds were the same number only the listing mask would be
        // filled.
        if (st.lStep == list) {
            s.listMask = std::string(trimRight(st.szParam1.view()));
            exd.mQLog(trace, listText + s.listMask);
        } else if (st.lStep == out) {
            s.outMask = std::string(trimRight(st.szParam1.view()));
            exd.mQLog(trace, "Маска выходного пути: " + s.outMask);
        } else if (st.lStep != 5 && st.lStep != 35) {
            exd.mQLog(trace, "Этот шаг не обрабатывается");
        }
    }
    return true;
}

} // namespace tq::modules::finmon
