// cExdKliko: the Bank of Russia reports module's handler over the reporting program's (Kliko)
// report files: the KFO report of the currency-control statements, the in-memory archive of a
// 308-P report and the test send of a sample report.
#pragma once

#include "exchange/core/exd_kliko.h"
#include "exchange/core/exd_object.h"

namespace tq::modules::cbr_reports {

class cExdKliko : public ExdObject, public ExdKliko {
public:
    bool mPS_VBK_KFB(std::string_view folder, int32_t date, std::string& dtmf,
                     Queue<tqFiles>& files, std::string& reportName) override;
};

} // namespace tq::modules::cbr_reports
