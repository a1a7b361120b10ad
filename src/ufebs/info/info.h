// The UFEBS information messages: the ED2xx writers and requests, the notices ED277 and
// ED280, the probe ED799 and the deposit and credit messages ED408-ED432. registerUfebsInfo()
// puts them into the type registry; the program calls it once at start-up.
#pragma once

namespace tq {

void registerUfebsInfo();

} // namespace tq
