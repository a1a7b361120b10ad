// ExdIsvk: the transport-server facade as the exchange object holds it. The transport-server
// client makes it and hands it to the exchange object (PCISVK); the exchange object only
// releases it (cEXD::mKill_ISVK).
#pragma once

#include "exchange/core/exd_object.h"

namespace tq {

class ExdIsvk : public ExdObject {
public:
    // Ends the facade's sessions before it is freed.
    virtual int mKill() { return 0; }
};

} // namespace tq
