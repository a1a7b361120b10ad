#include "platform/uuid.h"

#include <atomic>
#include <cstring>

#include <uuid/uuid.h>

namespace tq {

namespace {

std::atomic<UuidSource> gSource{nullptr};

bool systemUuid(uint8_t out[16]) {
    uuid_t u;
    uuid_generate(u);
    if (uuid_is_null(u))
        return false;
    // libuuid gives the bytes in network order; the structure keeps its 32- and 16-bit
    // fields little-endian.
    const uint8_t order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 16; ++i)
        out[i] = u[order[i]];
    return true;
}

} // namespace

bool newUuid(uint8_t out[16]) {
    UuidSource source = gSource.load(std::memory_order_acquire);
    bool ok = source ? source(out) : systemUuid(out);
    if (!ok)
        std::memset(out, 0, 16);
    return ok;
}

UuidSource setUuidSource(UuidSource source) {
    return gSource.exchange(source, std::memory_order_acq_rel);
}

} // namespace tq
