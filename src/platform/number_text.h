// The small texts of whole numbers and the digit checks that writers and readers share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tq {

// One of 0-9 (whatever the locale).
inline bool asciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// At least one character, each of 0-9.
inline bool digitsOnly(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), asciiDigit);
}

// Exactly `n` characters, each of 0-9.
inline bool digitsOnly(std::string_view s, std::size_t n) {
    return s.size() == n && std::all_of(s.begin(), s.end(), asciiDigit);
}

// The number with leading zeros to `width` digits ("%0*d"; at most 15 characters).
inline std::string zeroPadded(int v, int width) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", width, v);
    return b;
}

// The last two digits of the number ("%02d" of v % 100): a day, a month, a year of the century.
inline std::string lastTwoDigits(int v) {
    return zeroPadded(v % 100, 2);
}

// The number, or the empty text for 0 (a field left empty).
inline std::string wholeOrBlank(int64_t v) {
    return v ? std::to_string(v) : std::string();
}

} // namespace tq
