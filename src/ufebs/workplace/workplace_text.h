// Small texts the workplace's lists and traces write: dates, times, amounts, keys.
#pragma once

#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tq::wp {

// dd.mm.yyyy; `blank` for no date.
inline std::string dmy(int32_t date, const char* blank = "") {
    const std::string text = dateText(date);
    return text.empty() ? blank : text;
}
// hh:mm:ss; "" for no time.
inline std::string hms(int32_t time) {
    if (time <= 0)
        return "";
    const Hms h = hmsFromClock(time);
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", h.hour % 100, h.minute % 100, h.second % 100);
    return b;
}
// An amount with two decimals ("-12.30").
inline std::string money(const edsum& s) {
    const int64_t v = s.v < 0 ? -s.v : s.v;
    char b[40];
    std::snprintf(b, sizeof b, "%s%lld.%02lld", s.v < 0 ? "-" : "", static_cast<long long>(v / 100),
                  static_cast<long long>(v % 100));
    return b;
}
// An ED274's own copy of the order it answers (its "GED11_" block), nullptr when its type
// keeps none.
inline const tqED1__* ed274Order(const EdType& t, const void* rec) {
    const void* base = nullptr;
    const EdField* f = t.table ? edFieldAt(*t.table, rec, "GED11_", &base) : nullptr;
    if (!f || f->kind != EdKind::Block)
        return nullptr;
    return reinterpret_cast<const tqED1__*>(static_cast<const char*>(base) + f->offset);
}

// A 20-digit account grouped 5.3.1.4.7 ("40702.810.9.0000.0000002"); any other text as it is.
inline std::string groupedAccount(std::string_view a) {
    if (a.size() != 20 || a.find_first_not_of("0123456789") != std::string_view::npos)
        return std::string(a);
    std::string out;
    out.reserve(24);
    out.append(a.substr(0, 5)).append(".").append(a.substr(5, 3)).append(".");
    out.append(a.substr(8, 1)).append(".").append(a.substr(9, 4)).append(".");
    return out.append(a.substr(13));
}
inline int32_t whole(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        neg = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > 0x7fffffff)
            return 0;
    }
    return static_cast<int32_t>(neg ? -v : v);
}
inline std::string_view trimmed(std::string_view s) {
    return trim(s);
}

using Key = std::tuple<std::string, int32_t, int32_t>; // author, date, number
inline Key keyOf(std::string_view author, int32_t date, int32_t no) {
    return {std::string(trimmed(author)), date, no};
}
inline Key keyOf(const gEDRef& r) {
    return keyOf(r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
}

// The same key as a view of the author's text in its record, for lookups over a day of many
// messages without a string per key: valid while the record stays where it is. The author's
// first 16 bytes are also held in the key, so that a lookup compares and hashes the key alone
// and reads the record's text only for a longer author.
struct RefKey {
    std::string_view author;
    int32_t date = 0, no = 0;
    uint64_t head[2] = {0, 0}; // the author's first 16 bytes, zero after the text

    RefKey() = default;
    RefKey(std::string_view a, int32_t d, int32_t n) : author(a), date(d), no(n) {
        std::memcpy(head, a.data(), a.size() < sizeof head ? a.size() : sizeof head);
    }
    bool operator==(const RefKey& o) const {
        return no == o.no && date == o.date && head[0] == o.head[0] && head[1] == o.head[1] &&
               author.size() == o.author.size() &&
               (author.size() <= sizeof head || author == o.author);
    }
};
inline RefKey refKeyOf(std::string_view author, int32_t date, int32_t no) {
    return {trimmed(author), date, no};
}
inline RefKey refKeyOf(const gEDRef& r) {
    return refKeyOf(r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
}
struct RefKeyHash {
    std::size_t operator()(const RefKey& k) const noexcept {
        uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(k.no)) << 32 |
                      static_cast<uint32_t>(k.date)) ^
                     k.author.size();
        h = (h ^ k.head[0]) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        h = (h ^ k.head[1]) * 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

// Positions by key, each key's in the order they were added (as a multimap keeps them).
class RefIndex {
public:
    void reserve(std::size_t n) {
        heads_.reserve(n);
        next_.reserve(n);
    }
    void add(const RefKey& k, std::size_t pos) {
        const uint32_t at = static_cast<uint32_t>(next_.size());
        next_.push_back(kNone);
        pos_.push_back(pos);
        auto [it, fresh] = heads_.try_emplace(k, Ends{at, at});
        if (!fresh) {
            next_[it->second.last] = at;
            it->second.last = at;
        }
    }
    // Calls f(pos) for each position of the key in turn until f answers true.
    template <class F> void each(const RefKey& k, F f) const {
        auto it = heads_.find(k);
        if (it == heads_.end())
            return;
        for (uint32_t i = it->second.first; i != kNone; i = next_[i])
            if (f(pos_[i]))
                return;
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    struct Ends {
        uint32_t first, last;
    };
    std::unordered_map<RefKey, Ends, RefKeyHash> heads_;
    std::vector<uint32_t> next_;
    std::vector<std::size_t> pos_;
};

// The text of a record's field by its path; "" for a type without a field table.
inline std::string field(const EdType& t, const void* rec, std::string_view path) {
    return t.table ? edValueText(*t.table, rec, path) : std::string();
}

} // namespace tq::wp
