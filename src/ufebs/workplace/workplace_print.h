// WorkplacePrint: the amount of a payment in Russian words and "Печать ED", the paper forms of
// the payment documents (payment order 0401060, letter of credit 0401063, payment request
// 0401061, collection order 0401071, payment warrant 0401066) built on the page model, one page
// per document, in millimetres of the Bank of Russia forms. How the pages reach the operator
// (preview, printer) is the window library's: it binds setReportShow.
#pragma once

#include "platform/report.h"
#include "ufebs/core/ufebs_blocks.h"

#include <functional>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;
struct EdAny;

class WorkplacePrint {
public:
    // cUFEBC.mSumInWords: 0 with the amount in words (ending with a blank); 1 with an empty
    // text when it cannot be spelled (more than 12 rouble digits, negative).
    static int mSumInWords(const edsum& sum, std::string& out);
    // The form of a payment message (101-105; an ED113 on the request form, an ED114 on the
    // collection order) appended as a page; false for any other type.
    static bool mPrintForm(cUFEBC& u, const EdAny& msg, report::Report& r);
    // "Печать ED" into a report: each reference looked up among the day's payments, then
    // among its ED113/ED114; references in neither list are passed over. The pages made.
    static int mBuildPrintED(cUFEBC& u, const std::vector<gEDRef>& refs, report::Report& r);
    // Shows a built report (preview, printer): bound by the window library; 1 printed, 0 not.
    using ReportShow = std::function<int(const report::Report&)>;
    static void setReportShow(ReportShow show);
    static int showReport(const report::Report& r);
    // The face that stands for Courier New in every form.
    static constexpr const char* kFace = "Liberation Mono";
};

// "Печать ED" (cUFEBC.mPrintED): the forms of the references, shown through the bound report
// show. 0 done (nothing to print included); UFEBS_NOT_AVAILABLE when no show is bound.
int printED(cUFEBC& u, const std::vector<gEDRef>& refs);

} // namespace tq
