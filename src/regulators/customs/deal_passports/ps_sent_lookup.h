// The sent deal-passport report a tax-service receipt answers.
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

// Every sent report of that OKUD and RNKO, in the order of the journal's key (OKUD, RNKO, DTMO,
// DTMF). 0.
int mFill_qSent_onOKUD_RNKO(cEXD& exd, std::string_view okud, std::string_view rnko,
                            Queue<ZN_EXDSent>& q);
// The report a receipt of `dtm` (yyyymmdd and the time) answers: the only one of the OKUD and
// RNKO, else the first of the receipt's date that customs has answered (its DTMR set). Its ID,
// with `dtm` replaced by its DTMR and its DTMO and szTIED1 given; 0 when none answers.
int32_t mGetSentID_FNS_PS(cEXD& exd, std::string_view okud, std::string& dtm, std::string& dtmo,
                          std::string& tied1, std::string_view rnko);

} // namespace tq::modules::customs
