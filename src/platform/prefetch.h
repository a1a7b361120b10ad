// Asking the cache for memory a loop reads a little later.
#pragma once

#include <cstddef>

namespace tq {

// Asks for the cache lines of [p, p + bytes), one every 64 bytes from p on; nothing waits for
// them.
inline void prefetchBytes(const void* p, std::size_t bytes) {
    const auto* c = static_cast<const char*>(p);
    for (std::size_t at = 0; at < bytes; at += 64)
        __builtin_prefetch(c + at);
}

} // namespace tq
