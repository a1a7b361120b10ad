// The incoming side's registration: the answer types into the ED type registry, the day loader
// of the payment types, and the types the day names that this build does not provide yet. The
// program calls it once at start-up (tests call it themselves).
#pragma once

namespace tq {

void registerUfebsIncoming();

} // namespace tq
