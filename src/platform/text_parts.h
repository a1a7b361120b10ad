// Pieces of a text looked for or taken by position, as the fixed layouts of names and records
// are read.
#pragma once

#include "platform/codepage.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tq {

// `part` stands somewhere in `s` (an empty part always does).
inline bool containsText(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// `n` characters of `s` from the zero-based position `from`, fewer where `s` ends first; the
// empty text when `from` is at or past its end.
inline std::string midChars(std::string_view s, std::size_t from, std::size_t n) {
    return from < s.size() ? std::string(s.substr(from, n)) : std::string();
}

// What follows the last "." of a name, in capitals (code page 1251); empty without a dot.
inline std::string upperExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : upper1251(name.substr(dot + 1));
}

} // namespace tq
