// ExdIsvk: the transport-server facade as the exchange object holds it. The program registers
// the maker of the real client's facade (cEXD::registerIsvk); the exchange object starts it
// when first needed (cEXD::mGetISVK) and releases it (cEXD::mKill_ISVK).
#pragma once

#include "exchange/core/exd_object.h"

#include <cstdint>

namespace tq {

class ExdIsvk : public ExdObject {
public:
    // Ends the facade's sessions before it is freed.
    virtual int mKill() { return 0; }
    // The client's command dispatcher, by the client's command numbers; EXD_NOT_AVAILABLE
    // without a client behind the facade.
    virtual int mGetData(int32_t /*command*/, intptr_t /*a1*/ = 0, intptr_t /*a2*/ = 0,
                         intptr_t /*a3*/ = 0, intptr_t /*a4*/ = 0, intptr_t /*a5*/ = 0,
                         intptr_t /*a6*/ = 0, intptr_t /*a7*/ = 0, intptr_t /*a8*/ = 0) {
        return EXD_NOT_AVAILABLE;
    }
};

} // namespace tq
