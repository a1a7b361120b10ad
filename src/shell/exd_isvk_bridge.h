// registerExdIsvk: the exchange object starts the transport-server client's facade on its
// own settings file through this registration (the program calls it once at start-up).
#pragma once

namespace tq {

class cEXD;

void registerExdIsvk(cEXD& exd);

} // namespace tq
