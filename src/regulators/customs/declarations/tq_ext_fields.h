// The text fields of the extension's records: written cut and zero-filled, read up to their
// zero without trailing blanks.
#pragma once

#include "platform/text_trim.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace tq {

template <std::size_t N> void tqExtPut(char (&field)[N], std::string_view v) {
    std::memset(field, 0, N);
    std::memcpy(field, v.data(), std::min(v.size(), N - 1));
}

template <std::size_t N> std::string tqExtText(const char (&field)[N]) {
    return std::string(trimRight(std::string_view(field, strnlen(field, N))));
}

} // namespace tq
