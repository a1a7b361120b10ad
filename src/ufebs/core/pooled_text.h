// pooledText: a text that many records hold alike, made once and shared.
#pragma once

#include "platform/shared_text.h"

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace tq {

// The shared value of a text tens of thousands of records of a day hold alike (a code's text, a
// type's name): the first few hundred texts asked for are kept and handed out again; any further
// one is made for its caller, so a stream of distinct texts costs no more than before.
template <std::size_t N> stext<N> pooledText(std::string_view s) {
    static std::mutex m;
    static std::map<std::string, stext<N>, std::less<>> held;
    std::lock_guard<std::mutex> g(m);
    if (auto it = held.find(s); it != held.end())
        return it->second;
    stext<N> t(s);
    if (held.size() < 256)
        held.emplace(std::string(s), t);
    return t;
}

} // namespace tq
