// Trailing blanks carry no meaning in the runtime's texts (padded fields, settings values,
// names typed by the operator): the one set of helpers that drops them, and leading ones where
// a text is read as a value.
#pragma once

#include <string>
#include <string_view>

namespace tq {

// `s` without its trailing characters from `chars` (blanks unless told otherwise).
inline std::string_view trimRight(std::string_view s, std::string_view chars = " ") {
    std::size_t n = s.find_last_not_of(chars);
    return n == std::string_view::npos ? std::string_view() : s.substr(0, n + 1);
}

// `s` without its leading characters from `chars`.
inline std::string_view trimLeft(std::string_view s, std::string_view chars = " ") {
    std::size_t n = s.find_first_not_of(chars);
    return n == std::string_view::npos ? std::string_view() : s.substr(n);
}

// `s` without the characters from `chars` at either end.
inline std::string_view trim(std::string_view s, std::string_view chars = " ") {
    return trimLeft(trimRight(s, chars), chars);
}

// `s` without its trailing blanks, as a text of its own (a field's value kept or joined).
inline std::string trimmedRight(std::string_view s) {
    return std::string(trimRight(s));
}

// `s` without the blanks at either end, as a text of its own.
inline std::string trimmedBoth(std::string_view s) {
    return std::string(trim(s));
}

// The first `n` characters of `s` (all of it when it is shorter), as a text of its own.
inline std::string leftChars(std::string_view s, std::size_t n) {
    return std::string(s.substr(0, n));
}

// Nothing but blanks, or nothing at all: a field left empty.
inline bool allBlanks(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

// A line as a header or a settings file holds it: blanks and tabs at either end, and a carriage
// return left at its end.
inline std::string_view trimLine(std::string_view s) {
    return trimLeft(trimRight(s, " \t\r"), " \t");
}

// A text from a fixed buffer: the blanks and NULs that pad it go.
inline std::string_view trimPadded(std::string_view s) {
    return trimRight(s, std::string_view(" \0", 2));
}

} // namespace tq
