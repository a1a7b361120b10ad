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

} // namespace tq::modules::tax
