// The intake's scanner of an archive type that a finance-monitoring handler reads: it reads
// through the handler's method with the intake's services; a module whose handler was never
// made gets the answer of a missing service.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/engine/intake/intake.h"

namespace tq::modules::finmon {

template <class H>
ExdReceiptScanner handlerScanner(int (H::*read)(cExdIntake&, QAR&, const Queue<qArjList>&)) {
    return [read](cEXD& x, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
        H* h = x.modules().template handler<H>();
        if (!h)
            return EXD_NOT_AVAILABLE;
        cExdIntake in(x);
        return (h->*read)(in, e, list);
    };
}

} // namespace tq::modules::finmon
