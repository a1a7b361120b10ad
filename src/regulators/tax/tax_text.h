// Small texts the tax-service names and documents are built from, and the dates and times
// they carry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq::modules::tax {

// A number with leading zeros to `width` digits (a longer number keeps all its digits).
std::string zeroPadded(long value, int width);
// A day number as yyyymmdd, and as yyyy-mm-dd ("" for 0).
std::string ymdText(int32_t date);
std::string isoDateText(int32_t date);
// A date written yyyy-mm-dd (at the start of the text), or dd.mm.yyyy, as a day number; 0 when
// the text holds no such date.
int32_t dateFromIso(std::string_view s);
int32_t dateFromDotted(std::string_view s);
// hh:mm:ss from position `at` as a time of day; 0 when there is none.
int32_t clockFromText(std::string_view s, std::size_t at = 0);

} // namespace tq::modules::tax
