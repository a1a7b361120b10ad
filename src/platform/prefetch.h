// Asking the cache for memory a loop reads a little later.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tq {

// Asks for every cache line that holds a byte of [p, p + bytes), the line p stands in first;
// nothing waits for them.
inline void prefetchBytes(const void* p, std::size_t bytes) {
    constexpr std::uintptr_t kLine = 64;
    const auto from = reinterpret_cast<std::uintptr_t>(p);
    for (std::uintptr_t at = from & ~(kLine - 1); at < from + bytes; at += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(at));
}

} // namespace tq
