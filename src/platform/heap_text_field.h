// A member whose text lives on the heap (a long or a compact text) as a field of a declared
// record (TQ_RECORD): the runtime's memo kind of the text's capacity, read and written as text
// through its value.
#pragma once

#include "platform/record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// T has its capacity, view() and assign().
template <class T> FieldDesc heapTextField(std::size_t cppOffset, const char* label) {
    FieldDesc f;
    f.label = label;
    f.kind = Kind::Memo;
    f.size = static_cast<uint32_t>(T::capacity);
    f.cppOffset = cppOffset;
    f.cppElemSize = sizeof(T);
    f.ops.get = [](const void* p) { return std::string(static_cast<const T*>(p)->view()); };
    f.ops.set = [](void* p, std::string_view t) { static_cast<T*>(p)->assign(t); };
    f.ops.compare = [](const void* a, const void* b, bool nc) {
        return detail::compareText(static_cast<const T*>(a)->view(),
                                   static_cast<const T*>(b)->view(), nc);
    };
    return f;
}

} // namespace tq

#define TQ_HEAPTEXT(member)                                                                        \
    ::tq::heapTextField<decltype(Self::member)>(offsetof(Self, member), #member)
