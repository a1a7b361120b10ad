// Small texts the tax-service names and documents are built from.
#pragma once

#include <cstdint>
#include <string>

namespace tq::modules::tax {

// A number with leading zeros to `width` digits (a longer number keeps all its digits).
std::string zeroPadded(long value, int width);
// A day number as yyyymmdd.
std::string ymdText(int32_t date);

} // namespace tq::modules::tax
