// The texts of the request tree's rows: views of text the tree keeps, declared as fields of the
// row's record.
#pragma once

#include "platform/record.h"
#include "platform/text_compare.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tq::modules::tax {

// A text of a tree row: a view, cut as a cstring<N> cuts (at most N-1 bytes, ending at a NUL),
// of text the tree keeps until it loads again (its own store, a text it holds, a literal). A row
// costs a pointer and a length per text, however long the text may be.
template <std::size_t N> class TreeText : public text_compare<TreeText<N>> {
public:
    static_assert(N >= 1, "a tree text needs room for its NUL");
    static constexpr std::size_t capacity = N;

    // The part of `t` a cstring<N> would hold.
    static std::string_view cut(std::string_view t) {
        std::size_t n = std::min(t.size(), N - 1);
        if (const void* nul = n ? std::memchr(t.data(), 0, n) : nullptr)
            n = static_cast<std::size_t>(static_cast<const char*>(nul) - t.data());
        return t.substr(0, n);
    }
    // Shows `kept`, which outlives the row.
    void point(std::string_view kept) {
        kept = cut(kept);
        p_ = kept.data();
        n_ = static_cast<uint32_t>(kept.size());
    }

    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    std::string_view view() const { return {p_, n_}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

private:
    const char* p_ = nullptr;
    uint32_t n_ = 0;
};

// A tree text as a field of a declared record: read and compared as the text it shows, the
// runtime's memo kind of its capacity. Only the tree writes its rows: a write through the
// descriptor changes nothing.
template <class T> FieldDesc treeTextField(std::size_t cppOffset, const char* label) {
    FieldDesc f;
    f.label = label;
    f.kind = Kind::Memo;
    f.size = static_cast<uint32_t>(T::capacity);
    f.cppOffset = cppOffset;
    f.cppElemSize = sizeof(T);
    f.ops.get = [](const void* p) { return static_cast<const T*>(p)->str(); };
    f.ops.set = [](void*, std::string_view) {};
    f.ops.compare = [](const void* a, const void* b, bool nc) {
        return detail::compareText(static_cast<const T*>(a)->view(),
                                   static_cast<const T*>(b)->view(), nc);
    };
    return f;
}
#define TQ_TREETEXT(member)                                                                        \
    ::tq::modules::tax::treeTextField<decltype(Self::member)>(offsetof(Self, member), #member)

} // namespace tq::modules::tax
