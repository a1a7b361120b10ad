// Trailing blanks carry no meaning in the runtime's texts (padded fields, settings values,
// names typed by the operator): the one helper that drops them.
#pragma once

#include <string_view>

namespace tq {

// `s` without its trailing characters from `chars` (blanks unless told otherwise).
inline std::string_view trimRight(std::string_view s, std::string_view chars = " ") {
    std::size_t n = s.find_last_not_of(chars);
    return n == std::string_view::npos ? std::string_view() : s.substr(0, n + 1);
}

} // namespace tq
