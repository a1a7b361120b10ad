#include "platform/dyn_standins.h"

#include "platform/uuid.h"

#include <cstdint>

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

// Writes a new UUID in the in-memory layout of the system's UUID structure. Returns 0
// (RPC_S_OK), or the status of a UUID that could not be made (the bytes are then zeros).
intptr_t uuidCreate(intptr_t address) {
    auto* out = reinterpret_cast<uint8_t*>(address);
    if (!out)
        return 1783;                // RPC_X_NULL_REF_POINTER
    return newUuid(out) ? 0 : 1739; // RPC_S_UUID_NO_ADDRESS
}

} // namespace

Entries user32() {
    return {
        {"RegisterDeviceNotificationA", reinterpret_cast<void*>(&registerDeviceNotificationA)},
        {"UnregisterDeviceNotification", reinterpret_cast<void*>(&unregisterDeviceNotification)}};
}

Entries rpcrt4() {
    return {{"UuidCreate", reinterpret_cast<void*>(&uuidCreate)}};
}

} // namespace tq::dyn::standins
