// The incoming side's registration: the answer types into the ED type registry. The program
// calls it once at start-up (tests call it themselves).
#pragma once

namespace tq {

void registerUfebsIncoming();

} // namespace tq
