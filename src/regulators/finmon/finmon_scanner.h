// The intake's scanner of an archive type that a finance-monitoring handler reads.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/core/exd_handler_of.h"
#include "exchange/core/exd_intake_service.h"

namespace tq::modules::finmon {

// Reads through the handler's method with the intake's services; -1 without the handler.
template <class H>
ExdReceiptScanner handlerScanner(int (H::*read)(ExdIntakeService&, QAR&, const Queue<qArjList>&)) {
    return [read](cEXD& x, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
        H* h = exdHandler<H>(x);
        if (!h)
            return -1;
        const std::unique_ptr<ExdIntakeService> in = x.newIntake();
        if (!in)
            return -1;
        return (h->*read)(*in, e, list);
    };
}

} // namespace tq::modules::finmon
