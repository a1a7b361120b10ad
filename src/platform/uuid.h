// New UUIDs from the system (libuuid), as the RPC library's UuidCreate hands them out.
#pragma once

#include <cstdint>

namespace tq {

// Fills `out` with a new UUID: the 16 bytes as the UUID structure lies in memory on the
// platform the exchange formats were made on (first three fields little-endian, the last
// eight bytes as they are). False when no UUID could be made; `out` is then all zeros.
bool newUuid(uint8_t out[16]);

// Where new UUIDs come from; tests put a failing or fixed source in place of the system.
// nullptr restores the system. Returns the previous source (nullptr for the system).
using UuidSource = bool (*)(uint8_t out[16]);
UuidSource setUuidSource(UuidSource source);

} // namespace tq
