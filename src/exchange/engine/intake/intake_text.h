// Small text helpers of receipt intake: dates and times as the receipt lists write them, and
// the day number of a yyyymmdd text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq::intake {

// yyyymmdd of a day number ("" for 0).
std::string ymd8(int32_t date);
// hhmmss of a clock value.
std::string hms6(int32_t time);
// The day number of the first eight characters (yyyymmdd); 0 when they are not a date.
int32_t dateOf8(std::string_view text);
// Characters from..to (1-based, both included) of a text, clipped to its length.
std::string chars(std::string_view text, std::size_t from, std::size_t to);
// The text cut right after the first occurrence of the marker (the marker stays); the
// whole text when the marker is not in it.
std::string cutAfter(std::string_view text, std::string_view marker);

} // namespace tq::intake
