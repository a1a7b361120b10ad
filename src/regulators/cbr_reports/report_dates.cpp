/*
 * Turns runtime dates and times into the texts of the reports and parses such texts back. The
 * parsers check the separators by position and read the digits through number, whose -1 they turn
 * into 0.
 */
#include "regulators/cbr_reports/report_dates.h"

#include "platform/clock.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tq::modules::cbr_reports {

namespace {

// Exactly len digits must stand at the position; a sign, a blank or the end of the text gives -1,
// which no digits can produce.
int number(std::string_view s, std::size_t at, std::size_t len) {
    int n = 0;
    for (std::size_t i = at; i < at + len; ++i) {
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])))
            return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

} // namespace

// With shortYear the year is taken modulo 100, so 2018 is written as 18.
std::string dateDmy(int32_t date, bool shortYear) {
    if (date == 0)
        return "";
    const Ymd d = ymdFromDate(date);
    char b[16];
    std::snprintf(b, sizeof b, shortYear ? "%02d.%02d.%02d" : "%02d.%02d.%04d", d.day, d.month,
                  shortYear ? d.year % 100 : d.year);
    return b;
}

std::string dateYmd(int32_t date, std::string_view separator) {
    const Ymd d = ymdFromDate(date);
    char b[32];
    const std::string s(separator);
    std::snprintf(b, sizeof b, "%04d%s%02d%s%02d", d.year, s.c_str(), d.month, s.c_str(), d.day);
    return b;
}

// Only the shape is checked here; day and month ranges are left to dateFromYmd.
int32_t dateFromDmy(std::string_view s) {
    if (s.size() != 10 || s[2] != '.' || s[5] != '.')
        return 0;
    const int d = number(s, 0, 2), m = number(s, 3, 2), y = number(s, 6, 4);
    return d < 0 || m < 0 || y < 0 ? 0 : dateFromYmd(y, m, d);
}

// minutesOnly takes precedence over colons: its form has the colon either way.
std::string timeHms(int32_t time, bool colons, bool minutesOnly) {
    const Hms t = hmsFromClock(time);
    char b[16];
    if (minutesOnly)
        std::snprintf(b, sizeof b, "%02d:%02d", t.hour, t.minute);
    else
        std::snprintf(b, sizeof b, colons ? "%02d:%02d:%02d" : "%02d%02d%02d", t.hour, t.minute,
                      t.second);
    return b;
}

// Text after the eighth character is ignored, whereas dateFromDmy demands an exact length.
int32_t timeFromHms(std::string_view s) {
    if (s.size() < 8 || s[2] != ':' || s[5] != ':')
        return 0;
    const int h = number(s, 0, 2), m = number(s, 3, 2), c = number(s, 6, 2);
    return h < 0 || m < 0 || c < 0 ? 0 : clockFromHms(h, m, c);
}

// The fields are views into the caller's text, which must outlive them. With most 3, a;b;c;d split
// at the semicolon gives a, b and c;d. A field cut to longest loses its tail, and the last field
// is not cut.
std::vector<std::string_view> splitFields(std::string_view line, char separator, std::size_t most,
                                          std::size_t longest) {
    std::vector<std::string_view> out;
    while (out.size() + 1 < most) {
        const std::size_t at = line.find(separator);
        if (at == std::string_view::npos)
            break;
        out.push_back(line.substr(0, std::min(at, longest)));
        line = line.substr(at + 1);
    }
    out.push_back(line);
    return out;
}

} // namespace tq::modules::cbr_reports
