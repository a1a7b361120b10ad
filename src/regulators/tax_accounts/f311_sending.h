// The sending run of an account-message form ("Дальше"): per transport file, the marked
// messages read from disk again, signed, encrypted and packed into an archive that is signed in
// turn and wrapped into the transport file; the transport file is written (never over one that
// is there), then journaled, then the messages move into the day's archive folder.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/queue.h"

#include <cstdint>

namespace tq {
class cEXD;
}

namespace tq::modules::tax_accounts {

class cF311Listing;

// 0 when the run ended normally or nothing was marked; -1 after a failure (said and traced):
// what was written for earlier transport files stays, the failed one's sources stay in place.
int mF311_v2_mRunMake(cEXD& exd, Queue<tqRunMsg>& trace, cF311Listing& list, int32_t date,
                      int32_t formId);

} // namespace tq::modules::tax_accounts
