// A member whose text lives on the heap (a long or a compact text) as a field of a declared
// record (TQ_RECORD): the runtime's memo kind of the text's capacity, read and written as text
// through its value.
#pragma once

#include "platform/record.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// A long text of a record: at most N - 1 bytes (any bytes, NULs included), held on the heap.
template <std::size_t N> struct ltext {
    static constexpr std::size_t capacity = N;
    std::string s;

    ltext() = default;
    ltext(std::string_view v) { assign(v); }
    ltext& operator=(std::string_view v) {
        assign(v);
        return *this;
    }
    ltext& operator=(const std::string& v) {
        assign(v);
        return *this;
    }
    ltext& operator=(const char* v) {
        assign(v ? std::string_view(v) : std::string_view());
        return *this;
    }
    void assign(std::string_view v) { s.assign(v.substr(0, std::min(v.size(), N - 1))); }
    // False when the value did not fit and was cut.
    bool fits(std::string_view v) const { return v.size() <= N - 1; }
    void clear() { s.clear(); }
    std::size_t size() const { return s.size(); }
    bool empty() const { return s.empty(); }
    std::string_view view() const { return s; }
    const std::string& str() const { return s; }
    operator std::string_view() const { return s; }
    friend bool operator==(const ltext& a, std::string_view b) { return a.view() == b; }
};

// T has its capacity and view(); a T without assign() is read-only (a write through the
// descriptor changes nothing).
template <class T> FieldDesc heapTextField(std::size_t cppOffset, const char* label) {
    FieldDesc f;
    f.label = label;
    f.kind = Kind::Memo;
    f.size = static_cast<uint32_t>(T::capacity);
    f.cppOffset = cppOffset;
    f.cppElemSize = sizeof(T);
    f.ops.get = [](const void* p) { return std::string(static_cast<const T*>(p)->view()); };
    if constexpr (requires(T & t, std::string_view v) { t.assign(v); })
        f.ops.set = [](void* p, std::string_view t) { static_cast<T*>(p)->assign(t); };
    else
        f.ops.set = [](void*, std::string_view) {};
    f.ops.compare = [](const void* a, const void* b, bool nc) {
        return detail::compareText(static_cast<const T*>(a)->view(),
                                   static_cast<const T*>(b)->view(), nc);
    };
    return f;
}

} // namespace tq

#define TQ_HEAPTEXT(member)                                                                        \
    ::tq::heapTextField<decltype(Self::member)>(offsetof(Self, member), #member)
