// The comparisons of the text types that read as one view() (stext<N>, ctext<N>, atext<N>):
// equal to a view, to a C text and to their own kind, and ordered among their own kind, all by
// the value view() gives; and the length such a type keeps of a value assigned to it.
#pragma once

// Qt's moc reads the headers a window's header includes and cannot parse this one's standard
// header; it needs none of what follows.
#ifndef Q_MOC_RUN
#include <compare>
#endif
#include <cstddef>
#include <cstring>
#include <string_view>

namespace tq {

// The bytes a text of room N keeps of `s`, as cstring<N> does: at most N-1, ending at a NUL.
inline std::size_t keptLength(std::string_view s, std::size_t N) {
    std::size_t n = s.size() < N - 1 ? s.size() : N - 1;
    if (const void* nul = n ? std::memchr(s.data(), 0, n) : nullptr)
        n = static_cast<std::size_t>(static_cast<const char*>(nul) - s.data());
    return n;
}

// Base of a text type T with `std::string_view view() const`; adds nothing to its size.
template <class T> class text_compare {
public:
    friend bool operator==(const T& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const T& a, const char* b) { return a.view() == std::string_view(b); }
    friend bool operator==(const T& a, const T& b) { return a.view() == b.view(); }
    friend auto operator<=>(const T& a, const T& b) { return a.view() <=> b.view(); }

protected:
    text_compare() = default;
};

} // namespace tq
