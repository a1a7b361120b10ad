// What comes back on the bank's currency-violation archives: the office's notice on an ARH
// archive (archive type 42) and the receipt on a message (type 43). Each read member is bound to
// the latest sent record of the report its name keys.
#pragma once

#include "exchange/core/exd_receipt_queues.h"
#include "formats/arj/arj_list.h"
#include "platform/queue.h"

namespace tq {
class cEXD;
class cExdIntake;
} // namespace tq

namespace tq::modules::customs {

// The notice ("UVARHOS", "UVARHSPD", "UVARHVBK"): always 0.
int mScanKVT_ARJ_onType_Uv(cExdIntake& in, QAR& entry, const Queue<qArjList>& list);
// The receipt ("UVOS", "KVITOS", letter case ignored): always 0.
int mScanKVT_ARJ_onType_Kvit(cExdIntake& in, QAR& entry, const Queue<qArjList>& list);

// The archive kinds 42 and 43.
void assembleVfIntake(cEXD& exd);

} // namespace tq::modules::customs
