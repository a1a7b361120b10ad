// The move of deal-passport receipts: each receipt line that the intake left under a
// deal-passport entry (form type 13) is bound to the sent report it answers and becomes that
// report's receipt entry, the first receipt (the office's, on the transport file) and the second
// (customs' or the tax service's, on the file) meeting in one entry.
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
class ExdIntake;
} // namespace tq

namespace tq::modules::customs {

// The report a customs receipt answers: the sent reports of status 0 of that OKUD and RNKO
// whose DTMO lies from `firstDate` to `lastDate`; the only one, else the first whose DTMF falls
// on `firstDate` and that has its first receipt (DTMR). Its ID, with `dtmo` replaced by its
// DTMO; 0 when none.
int32_t mGetSentID_From_OKUD_RNKO_inDateRange(cEXD& exd, std::string_view okud, int32_t lastDate,
                                              int32_t firstDate, std::string& dtmo,
                                              std::string_view rnko);
// The earliest sent report of status 0 of that OKUD and RNKO whose DTMO is not after `dtmo`;
// its ID with `dtmo` replaced by its DTMO, 0 when none.
int32_t mGetSentID_From_OKUD_RNKO(cEXD& exd, std::string_view okud, std::string_view rnko,
                                  std::string& dtmo);

// Moves every deal-passport entry of the run's qAr into its receipt entries of qKVT. 0.
int mMove_qAr_to_qKVT_PS(ExdIntake& run);

} // namespace tq::modules::customs
