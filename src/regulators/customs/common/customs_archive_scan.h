// The recognisers of the received customs and currency-control archive kinds: each reads the
// entry from the member list of its transport archive and leaves what it finds in the entry and
// the log (always 0), needing no other entry of the intake; and the archive kind that gives a
// recogniser to a module.
#pragma once

#include "exchange/core/exd_receipt_queues.h"
#include "formats/arj/arj_list.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>

namespace tq {
class cEXD;
class ExdIntakeService;
struct ExdModule;
} // namespace tq

namespace tq::modules::customs {

// A recogniser's type: `CustomsArchiveScan mScanKVT_ARJ_onType_X;` declares one.
using CustomsArchiveScan = int(ExdIntakeService& in, QAR& entry, const Queue<qArjList>& list);

// Adds to the module the archive kind `type`, named `name`, read by `scan`.
void addCustomsArchiveKind(ExdModule& m, int32_t type, std::string name, CustomsArchiveScan* scan);

} // namespace tq::modules::customs
