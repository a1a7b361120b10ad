// The dates, times and fields of the reporting program's files and of the 308-P file, as texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::modules::cbr_reports {

// dd.mm.yyyy (dd.mm.yy with shortYear); empty for no date.
std::string dateDmy(int32_t date, bool shortYear = false);
// yyyymmdd, or yyyy-mm-dd with a separator.
std::string dateYmd(int32_t date, std::string_view separator = {});
// A day number of dd.mm.yyyy; 0 for another text.
int32_t dateFromDmy(std::string_view text);
// hh:mm:ss (hhmmss without colons; hh:mm with minutesOnly).
std::string timeHms(int32_t time, bool colons = true, bool minutesOnly = false);
// A runtime time of hh:mm:ss; 0 for another text.
int32_t timeFromHms(std::string_view text);

// A line split at `separator` into at most `most` fields of at most `longest` characters; the
// last field takes the rest of the line.
std::vector<std::string_view> splitFields(std::string_view line, char separator, std::size_t most,
                                          std::size_t longest);

} // namespace tq::modules::cbr_reports
