// Leaving a VIN entry runs the VIN check while `isVehicle` says the entry holds a VIN; a
// failed check puts the cursor back into it.
#pragma once

#include "platform/ui/kit.h"

#include <functional>

namespace tq {

void checkVinOnLeave(kit::Entry* entry, std::function<bool()> isVehicle);

} // namespace tq
