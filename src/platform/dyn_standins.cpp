#include "platform/dyn_standins.h"

#include <cstdint>
#include <uuid/uuid.h>

namespace tq::dyn::standins {

namespace {

// Entry points are called with pointer-sized arguments; results are 32-bit or handles.
intptr_t registerDeviceNotificationA(intptr_t /*recipient*/, intptr_t /*filter*/,
                                     intptr_t /*flags*/) {
    return 0; // no notification handle
}

intptr_t unregisterDeviceNotification(intptr_t /*handle*/) {
    return 0; // FALSE
}

// Writes a new random UUID in the in-memory layout of the system's UUID structure: the
// first three fields little-endian, the last eight bytes as they stand. Returns 0 (RPC_S_OK).
intptr_t uuidCreate(intptr_t address) {
    auto* out = reinterpret_cast<uint8_t*>(address);
    if (!out)
        return 1783; // RPC_X_NULL_REF_POINTER
    uuid_t u;
    uuid_generate_random(u);
    const uint8_t order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 16; ++i)
        out[i] = u[order[i]];
    return 0;
}

} // namespace

Entries user32() {
    return {{"RegisterDeviceNotificationA", reinterpret_cast<void*>(&registerDeviceNotificationA)},
            {"UnregisterDeviceNotification", reinterpret_cast<void*>(&unregisterDeviceNotification)}};
}

Entries rpcrt4() { return {{"UuidCreate", reinterpret_cast<void*>(&uuidCreate)}}; }

} // namespace tq::dyn::standins
