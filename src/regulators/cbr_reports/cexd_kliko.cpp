#include "regulators/cbr_reports/cexd_kliko.h"

#include "exchange/core/exd.h"
#include "regulators/cbr_reports/kliko_report.h"

namespace tq::modules::cbr_reports {

bool cExdKliko::mPS_VBK_KFB(std::string_view folder, int32_t date, std::string& dtmf,
                            Queue<tqFiles>& files, std::string& reportName) {
    return cbr_reports::mPS_VBK_KFB(*PCEXD, folder, date, dtmf, files, reportName);
}

} // namespace tq::modules::cbr_reports
