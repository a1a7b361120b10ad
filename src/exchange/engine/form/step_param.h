// A step's parameter text holds several values in fixed columns; stepParam gives the one in
// columns from1..to1 (counted from 1), without its trailing blanks; empty when the text is
// shorter.
#pragma once

#include "platform/text_trim.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tq {

inline std::string stepParam(std::string_view s, std::size_t from1, std::size_t to1) {
    if (s.size() < from1)
        return {};
    return std::string(trimRight(s.substr(from1 - 1, to1 - from1 + 1)));
}

} // namespace tq
