// The finance-monitoring handlers as the module's own code reaches them, and the intake's
// scanner of an archive type that a handler reads.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/engine/intake/intake.h"

namespace tq::modules::finmon {

// The exchange's handler H: the exchange is initialised first, which makes the handlers of
// every registered module, so it is null only in an exchange this module was not registered in.
template <class H> H* finmonHandler(cEXD& exd) {
    (void)exd.mInit();
    return exd.modules().template handler<H>();
}

// Reads through the handler's method with the intake's services; -1 without the handler.
template <class H>
ExdReceiptScanner handlerScanner(int (H::*read)(cExdIntake&, QAR&, const Queue<qArjList>&)) {
    return [read](cEXD& x, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
        H* h = finmonHandler<H>(x);
        if (!h)
            return -1;
        cExdIntake in(x);
        return (h->*read)(in, e, list);
    };
}

} // namespace tq::modules::finmon
