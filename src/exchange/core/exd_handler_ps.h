// ExdHandlerPS: what the exchange core asks of the deal-passport handler. The regulator
// library registers an object of this kind for the PS slot. A service the handler does not
// offer answers EXD_NOT_AVAILABLE.
#pragma once

#include "exchange/core/exd_object.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/queue.h"

#include <string>
#include <string_view>

namespace tq {

class ExdHandlerPS : public ExdObject {
public:
    // Files a territorial office's XML notice on a deal-passport archive (archive kinds 39, 40
    // and 41) into the list; its entries carry form type 13.
    virtual int mScanKVT_ARJ_onType_PS_UVXML(QAR& /*entry*/, Queue<QAR>& /*qAr*/) {
        return EXD_NOT_AVAILABLE;
    }
    // The RNKO registered for a deal passport (looked up under "PS" + number): 0 and the
    // RNKO, or a failure.
    virtual int mGetRNKOByPS(std::string_view /*passport*/, std::string& /*rnko*/) {
        return EXD_NOT_AVAILABLE;
    }
};

} // namespace tq
