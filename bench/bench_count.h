// What a benchmark processed, held against what it was given before its time is reported: a
// run that read nothing, or whose input was refused, fails instead of timing the refusal.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tqbench {

// True when `got` is `want`; otherwise the benchmark fails with both numbers. The count is
// reported as the counter `what` either way.
inline bool countIs(benchmark::State& state, const char* what, std::size_t got, std::size_t want) {
    state.counters[what] = static_cast<double>(got);
    if (got == want)
        return true;
    state.SkipWithError(
        ("expected " + std::to_string(want) + " " + what + ", got " + std::to_string(got)).c_str());
    return false;
}

// The entries of a tag queue named `name` (without a prefix).
template <class Queue> std::size_t countNamed(const Queue& q, std::string_view name) {
    std::size_t n = 0;
    for (std::size_t i = 1; i <= q.records(); ++i)
        n += q.name(i) == name;
    return n;
}

// The fewest entries named `name` that the passes of a parse left in its tag queue: take(),
// ahead of each pass and after the last (outside the time), counts what the pass before it left,
// when one ran since (parsed()), and empties the queue for the next.
template <class Xml, class Queue> class FewestNamed {
public:
    FewestNamed(Xml& x, Queue& q, std::string_view name) : x_(x), q_(q), name_(name) {}
    void parsed() { parsed_ = true; }
    void take() {
        if (parsed_)
            fewest_ = std::min(fewest_, countNamed(q_, name_));
        x_.mFreeQueue(q_);
        parsed_ = false;
    }
    // SIZE_MAX while no pass was counted.
    std::size_t fewest() const { return fewest_; }

private:
    Xml& x_;
    Queue& q_;
    std::string_view name_;
    bool parsed_ = false;
    std::size_t fewest_ = SIZE_MAX;
};

// The elements named `name` under a DOM node (pugixml's), at any depth.
template <class Node> std::size_t countElements(const Node& node, const char* name) {
    std::size_t n = 0;
    for (const auto& c : node.children())
        n += (std::string_view(c.name()) == name) + countElements(c, name);
    return n;
}

// FNV-1a over texts and their lengths, in the order they come: the same for the same texts, so
// that a change of the code that makes them can be shown to leave them as they were.
struct TextsHash {
    uint64_t h = 14695981039346656037ull;
    void add(std::string_view text) {
        for (char c : text)
            mix(static_cast<unsigned char>(c));
        for (std::size_t n = text.size(), k = 0; k < sizeof n; ++k)
            mix(static_cast<unsigned char>(n >> (8 * k)));
    }
    void mix(unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // "texts_fnv1a=" and the hash in hexadecimal, as a benchmark's label.
    std::string label() const {
        char b[40];
        std::snprintf(b, sizeof b, "texts_fnv1a=%016llx", static_cast<unsigned long long>(h));
        return b;
    }
};

} // namespace tqbench
