// The texts of the request tree's rows: views of texts the tree keeps, declared as fields of the
// row's record. A row shows about twenty texts and a tree holds a row per client, office,
// request, document and reply: each text costs the row one pointer.
#pragma once

#include "platform/record.h"
#include "platform/text_compare.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tq::modules::tax {

// A text of a tree row as a cstring<N> would hold it: the C text it points at, cut at N-1 bytes
// (a C text ends at its NUL).
template <std::size_t N> class TreeText : public text_compare<TreeText<N>> {
public:
    static_assert(N >= 1, "a tree text needs room for its NUL");
    static constexpr std::size_t capacity = N;

    // Shows the text at `kept`, which outlives the row and ends with a NUL within its first N-1
    // bytes or holds at least N-1 bytes.
    void point(const char* kept) { p_ = kept; }

    std::size_t size() const { return p_ ? strnlen(p_, N - 1) : 0; }
    bool empty() const { return !p_ || !*p_; }
    std::string_view view() const { return {p_ ? p_ : "", size()}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

private:
    const char* p_ = nullptr;
};

// A whole text of a tree row (a document, a notice, a receipt, the bank's file): a view the
// tree holds, of any bytes; empty when there is none.
class TreeWholeText {
public:
    // Shows `kept`, which outlives the row.
    void point(const std::string_view& kept) { p_ = &kept; }

    std::size_t size() const { return p_ ? p_->size() : 0; }
    bool empty() const { return !p_ || p_->empty(); }
    std::string_view view() const { return p_ ? *p_ : std::string_view(); }
    operator std::string_view() const { return view(); }
    template <class Out> friend Out& operator<<(Out& out, const TreeWholeText& t) {
        return out << t.view();
    }

private:
    const std::string_view* p_ = nullptr;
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
