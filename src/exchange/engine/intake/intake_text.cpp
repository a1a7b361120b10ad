/*
 * Turns day numbers and clock values into fixed-width digits, reads such a date back, and cuts
 * pieces out of text, answering unusable input with 0 or an empty string instead of an error.
 */
#include "exchange/engine/intake/intake_text.h"

#include "platform/clock.h"
#include "platform/picture.h"

#include <cctype>
#include <cstdio>

namespace tq::intake {

std::string ymd8(int32_t date) {
    return tq::dateText(date, "@d12");
}

std::string hms6(int32_t time) {
    Hms t = hmsFromClock(time);
    char b[16];
    std::snprintf(b, sizeof b, "%02d%02d%02d", t.hour, t.minute, t.second);
    return b;
}

// Text after the eighth character is ignored: "20240305T10" is read as 2024, 3, 5. Years before
// 1801 give 0.
int32_t dateOf8(std::string_view text) {
    if (text.size() < 8)
        return 0;
    for (std::size_t i = 0; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return 0;
    auto num = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v = v * 10 + (text[at + i] - '0');
        return v;
    };
    int y = num(0, 4), m = num(4, 2), d = num(6, 2);
    if (y < 1801 || m < 1 || m > 12 || d < 1 || d > 31)
        return 0;
    return dateFromYmd(y, m, d);
}

// From "ABCDE", 2 to 4 gives "BCD" and 2 to 9 gives "BCDE", as substr stops at the end.
std::string chars(std::string_view text, std::size_t from, std::size_t to) {
    if (from < 1 || from > text.size() || to < from)
        return {};
    return std::string(text.substr(from - 1, to - from + 1));
}

std::string cutAfter(std::string_view text, std::string_view marker) {
    std::size_t p = text.find(marker);
    if (p == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(0, p + marker.size()));
}

} // namespace tq::intake
