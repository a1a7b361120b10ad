// The comparisons of the text types that read as one view() (stext<N>, ctext<N>): equal to a
// view, to a C text and to their own kind, and ordered among their own kind, all by the value
// view() gives.
#pragma once

// Qt's moc reads the headers a window's header includes and cannot parse this one's standard
// header; it needs none of what follows.
#ifndef Q_MOC_RUN
#include <compare>
#endif
#include <string_view>

namespace tq {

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
