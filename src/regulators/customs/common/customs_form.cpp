/*
 * Loads the form's record, walks its active steps through the derived form's callback and later
 * writes the collected log to a file. closeForm does nothing until openForm has succeeded, and
 * every line logged takes the sort number of the step last started.
 */
#include "regulators/customs/common/customs_form.h"

#include "exchange/core/exd_journal.h"
#include "platform/clock.h"

namespace tq::modules::customs {

void cExdCustomsForm::log(std::string_view text) {
    exd_.mQLog(runLog_, text);
    if (!runLog_.empty())
        runLog_.items().back().LSORT = sort_;
}

bool cExdCustomsForm::openForm(const std::function<bool(const ZN_EXDStep&)>& step) {
    if (exd_.mInit() != 0 || exd_.journal().mOpenFiles() != 1)
        return false;
    exd_.journal().mGet_EXDList_rec(form_, formId_);
    if (form_.ID == 0 || form_.ID != formId_)
        return false;
    log("Маска пути: " + form_.szFN.str());
    // A form without steps of its own works by the default step set of its type.
    Queue<ZN_EXDStep> steps;
    exd_.journal().mFill_qSteps(steps, formId_, form_.lType);
    for (const ZN_EXDStep& s : steps) {
        if (s.lStatus == 0)
            continue;
        sort_ = s.lSort;
        // The callback runs for steps 5 and 35 too; only the "not handled" line is held back for
        // them.
        if (!step(s) && s.lStep != 5 && s.lStep != 35)
            log("Этот шаг не обрабатывается");
    }
    if (date_ == 0)
        date_ = cEXD::mGetPeriodDate(today(), form_.lPeriod);
    opened_ = true;
    closed_ = false;
    return true;
}

bool cExdCustomsForm::closeForm() {
    if (!opened_ || closed_)
        return false;
    closed_ = true;
    exd_.mQLog2File(runLog_, formId_, date_, form_.szName.view());
    return true;
}

} // namespace tq::modules::customs
