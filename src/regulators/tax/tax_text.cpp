/*
 * Writes dates and numbers as padded text and reads dates and times back, with 0 standing for text
 * that holds none. The readers take their digits through digitsAt, whose -1 then fails the range
 * checks.
 */
#include "regulators/tax/tax_text.h"

#include "platform/clock.h"
#include "platform/text_trim.h"

#include <cstdio>

namespace tq::modules::tax {

namespace {

// Digits of `s` from `at`, `n` of them; -1 when one is not a digit or the text is shorter.
int digitsAt(std::string_view s, std::size_t at, std::size_t n) {
    if (at + n > s.size())
        return -1;
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// An unreadable part arrives as -1 and fails here. A day the month lacks, such as 30.02, passes
// these ranges and is left to dateFromYmd.
int32_t validDate(int y, int m, int d) {
    return y > 1800 && m >= 1 && m <= 12 && d >= 1 && d <= 31 ? dateFromYmd(y, m, d) : 0;
}

} // namespace

std::string zeroPadded(long value, int width) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*ld", width, value);
    return b;
}

std::string ymdText(int32_t date) {
    const Ymd d = ymdFromDate(date);
    return zeroPadded(d.year, 4) + zeroPadded(d.month, 2) + zeroPadded(d.day, 2);
}

std::string isoDateText(int32_t date) {
    if (date == 0)
        return {};
    const Ymd d = ymdFromDate(date);
    return zeroPadded(d.year, 4) + "-" + zeroPadded(d.month, 2) + "-" + zeroPadded(d.day, 2);
}

int32_t dateFromIso(std::string_view s) {
    // Only the first ten characters are looked at, so a time may follow the date.
    if (s.size() < 10 || s[4] != '-' || s[7] != '-')
        return 0;
    return validDate(digitsAt(s, 0, 4), digitsAt(s, 5, 2), digitsAt(s, 8, 2));
}

int32_t dateFromDotted(std::string_view s) {
    s = trim(s);
    if (s.size() != 10 || s[2] != '.' || s[5] != '.')
        return 0;
    return validDate(digitsAt(s, 6, 4), digitsAt(s, 3, 2), digitsAt(s, 0, 2));
}

int32_t clockFromText(std::string_view s, std::size_t at) {
    const int h = digitsAt(s, at, 2), m = digitsAt(s, at + 3, 2), sec = digitsAt(s, at + 6, 2);
    // The separators are compared last: once the seconds have been read, at + 2 and at + 5 are
    // known to lie inside the text.
    if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59 || s[at + 2] != ':' ||
        s[at + 5] != ':')
        return 0;
    return clockFromHms(h, m, sec);
}

} // namespace tq::modules::tax
