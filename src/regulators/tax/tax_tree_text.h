// The texts of the request tree's rows: views of texts the tree keeps. A row shows about twenty
// texts and a tree holds a row per client, office, request, document and reply: each text costs
// the row one pointer. A TreeText is declared in the row's record as a heap text (TQ_HEAPTEXT,
// heap_text_field.h), read-only.
#pragma once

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

} // namespace tq::modules::tax
