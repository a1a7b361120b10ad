// The sending of the form's marked account requests as one transport archive (step kind 48).
#pragma once

#include "platform/queue.h"

#include <string>

namespace tq {
class cExdFormRun;
struct tqFns211;
} // namespace tq

namespace tq::modules::tax_accounts {

// 0 sent (or nothing marked), -1 when nothing was sent: an output file already there, a key,
// a signature, an encryption or a write that failed (said in a message and the run's trace).
int mFNS211_MakeArchive(cExdFormRun& run, Queue<tqFns211>& list, const std::string& archivePath,
                        std::string transportPath);

} // namespace tq::modules::tax_accounts
