// Small text helpers of receipt intake, for the engine's search and the modules' recognisers:
// names split at "_", lines, dates and times as the receipts and the receipt lists
// write them, and the day number of a yyyymmdd text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::intake {

// A name split at "_" into at most 8 parts (the eighth takes the rest).
std::vector<std::string> nameParts(std::string_view name);
// Lines of a text split at CR LF.
std::vector<std::string> lines(std::string_view text);
// "dd.mm.yyyy" as yyyymmdd ("" when it is no date); its day number.
std::string dateText(std::string_view ddmmyyyy);
int32_t dateValue(std::string_view ddmmyyyy);
// "hh:mm:ss" or "hh.mm" as hhmmss.
std::string timeText(std::string_view hms);
// A day number as dd.mm.yyyy; a clock value as hh:mm:ss (blank for 0).
std::string showDate(int32_t date);
std::string showTime(int32_t time);

// hhmmss of a clock value.
std::string hms6(int32_t time);
// The day number of the first eight characters (yyyymmdd); 0 when they are not a date.
int32_t dateOf8(std::string_view text);
// Characters from..to (1-based, both included) of a text, clipped to its length.
std::string chars(std::string_view text, std::size_t from, std::size_t to);
// The text cut right after the first occurrence of the marker (the marker stays); the
// whole text when the marker is not in it.
std::string cutAfter(std::string_view text, std::string_view marker);
// A 20-digit account number in its printed groups 5.3.1.6.5 ("40702.810.9.000000.12345");
// a shorter text as it is.
std::string groupedAccount(std::string_view account);

} // namespace tq::intake
