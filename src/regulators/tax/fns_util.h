// Small text helpers the tax module's files share.
#pragma once

#include "platform/text_trim.h"

#include <string>
#include <string_view>

namespace tq::modules::tax {

// A text without its trailing blanks.
inline std::string rt(std::string_view s) {
    return std::string(trimRight(s));
}

// The code without its trailing blanks, its second character replaced by `c` (a form code's
// copy digit: the first copy and the second).
inline std::string withSecond(std::string_view code, char c) {
    std::string s = rt(code);
    if (s.size() >= 2)
        s[1] = c;
    return s;
}

} // namespace tq::modules::tax
