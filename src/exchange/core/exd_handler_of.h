// A registered module's handler as the module's own code reaches it.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"

namespace tq {

// The exchange's first handler offering H: the exchange is initialised first, which makes the
// handlers of every registered module, so it is null only when no registered module offers H.
template <class H> H* exdHandler(cEXD& exd) {
    (void)exd.mInit();
    return exd.modules().template handler<H>();
}

} // namespace tq
