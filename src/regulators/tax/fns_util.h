// Small text helpers the tax module's files share.
#pragma once

#include "platform/text_trim.h"

#include <string>
#include <string_view>

namespace tq::modules::tax {

// The code without its trailing blanks, its second character replaced by `c` (a form code's
// copy digit: the first copy and the second).
inline std::string withSecond(std::string_view code, char c) {
    std::string s = trimmedRight(code);
    if (s.size() >= 2)
        s[1] = c;
    return s;
}

} // namespace tq::modules::tax
