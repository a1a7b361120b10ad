// A message's key as the day joins by it (EDNo, EDDate, EDAuthor), for the hand-written joins
// the benchmarks set beside ours: hashed in place, no text made for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace tqbench {

struct EdKey {
    int32_t no, date;
    std::string_view author;
    bool operator==(const EdKey& o) const {
        return no == o.no && date == o.date && author == o.author;
    }
};

struct EdKeyHash {
    std::size_t operator()(const EdKey& k) const noexcept {
        return std::hash<std::string_view>()(k.author) ^
               (std::size_t(uint32_t(k.no)) * 0x9E3779B97F4A7C15ull) ^
               std::size_t(uint32_t(k.date));
    }
};

} // namespace tqbench
