// The savers of the tax service's 365-P traffic the receipt intake calls through the module's
// intake kind.
#pragma once

#include <cstdint>

namespace tq {
class ExdIntake;
struct QKVT;
} // namespace tq

namespace tq::modules::tax {

// A first message of the tax service: its sent record and group file, the copies and the
// answer (the first receipt accepted, the second awaited).
int RunOver_365p_First(ExdIntake& r, QKVT& e);
// A reply to the bank's own message, filed into the 365-P archive folder.
int SaveKVT_FNS_365p_Reply(ExdIntake& r, QKVT& e);

} // namespace tq::modules::tax
