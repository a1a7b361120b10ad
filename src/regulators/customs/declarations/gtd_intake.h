// The customs declaration archives that come in: type 10, customs' messages (one per
// declaration, in an archive nested in a signed member), and type 11, the territorial office's
// notice on a receipt archive the bank sent, which completes that archive's group file and ties
// the receipts it lists to it.
#pragma once

#include "exchange/core/exd_receipt_queues.h"
#include "formats/arj/arj_list.h"
#include "platform/queue.h"

namespace tq {
class cEXD;
class ExdIntakeService;
} // namespace tq

namespace tq::modules::customs {

// Archive type 10 (members "ESDT_..."): always 0.
int mScanKVT_ARJ_onType_FTS_GTD(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list);
// Archive type 11 (members "UVKESDT_..."): always 0.
int mScanKVT_ARJ_onType_FTS_GTD_UVKESDT(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list);

} // namespace tq::modules::customs
