// A compact text (ctext) as a field of a declared record: the rows the day keeps by the ten
// thousand (its tree, its log) hold their long texts this way, and their lists and dumps read
// and write them as text through the value, as the runtime's memo kind of N bytes.
#pragma once

#include "platform/compact_text.h"
#include "platform/record.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tq::detail {

template <std::size_t N> FieldDesc ctextField(std::size_t cppOffset, const char* label) {
    FieldDesc f;
    f.label = label;
    f.kind = Kind::Memo;
    f.size = static_cast<uint32_t>(N);
    f.cppOffset = cppOffset;
    f.cppElemSize = sizeof(ctext<N>);
    f.ops.get = [](const void* p) { return static_cast<const ctext<N>*>(p)->str(); };
    f.ops.set = [](void* p, std::string_view t) { static_cast<ctext<N>*>(p)->assign(t); };
    f.ops.compare = [](const void* a, const void* b, bool nc) {
        return compareText(static_cast<const ctext<N>*>(a)->view(),
                           static_cast<const ctext<N>*>(b)->view(), nc);
    };
    return f;
}

template <class T> struct ctextSize;
template <std::size_t N> struct ctextSize<ctext<N>> {
    static constexpr std::size_t value = N;
};

} // namespace tq::detail

#define TQ_CTEXT(member)                                                                           \
    ::tq::detail::ctextField<::tq::detail::ctextSize<decltype(Self::member)>::value>(              \
        offsetof(Self, member), #member)
