// The financial-monitoring module's handler: the services of financial monitoring that the
// exchange object's forwarders reach through ExdFinmon (cEXD::mFree_qArBuff_Fwd).
#pragma once

#include "exchange/core/exd_finmon.h"

namespace tq::modules::finmon {

// Registered as the module "finmon".
class cExdFinmonHandler : public ExdFinmon {};

} // namespace tq::modules::finmon
