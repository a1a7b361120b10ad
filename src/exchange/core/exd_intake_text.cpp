/*
 * Stateless text helpers that cut names and texts into pieces and convert dates and times between
 * receipt text and the program's day numbers and clock values. Text that does not parse as a date
 * yields an empty string or 0 instead of an error, so callers test the result. The dd.mm.yyyy path
 * runs in two stages: dateText checks the shape and reorders the digits, then dateValue checks the
 * ranges and makes the day number.
 */
#include "exchange/core/exd_intake_text.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/picture.h"
#include "platform/text_trim.h"

#include <cctype>
#include <cstdio>

namespace tq::intake {

std::string hms6(int32_t time) {
    Hms t = hmsFromClock(time);
    char b[16];
    std::snprintf(b, sizeof b, "%02d%02d%02d", t.hour, t.minute, t.second);
    return b;
}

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

// The end is clipped by substr, but a start outside the text gives an empty string: "ABCDE" with
// 2, 3 gives "BC", with 4, 9 "DE", with 6, 9 "".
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

std::vector<std::string> nameParts(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    // Stops after seven separators, so further "_" stay inside the eighth part.
    while (parts.size() < 7) {
        std::size_t u = name.find('_', at);
        if (u == std::string_view::npos)
            break;
        parts.emplace_back(name.substr(at, std::min<std::size_t>(u - at, 63)));
        at = u + 1;
    }
    parts.emplace_back(name.substr(at, std::min<std::size_t>(name.size() - at, 63)));
    for (std::string& p : parts)
        p.erase(trimRight(p).size());
    // Padding makes the result exactly eight parts, so callers may index 0 to 7 unchecked: "A_B"
    // gives "A", "B" and six empty strings.
    while (parts.size() < 8)
        parts.emplace_back();
    return parts;
}

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t e = text.find("\r\n", at);
        if (e == std::string_view::npos) {
            // A closing CR LF adds no empty last line, while blank lines in between are kept.
            if (at < text.size())
                out.emplace_back(text.substr(at));
            break;
        }
        out.emplace_back(text.substr(at, e - at));
        at = e + 2;
    }
    return out;
}

static bool digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.empty();
}

// Characters after the tenth are ignored, and month and day ranges are not checked here:
// "05.03.2024 10:15" gives "20240305".
std::string dateText(std::string_view d) {
    if (d.size() < 10 || d[2] != '.' || d[5] != '.' || !digits(d.substr(0, 2)) ||
        !digits(d.substr(3, 2)) || !digits(d.substr(6, 4)))
        return {};
    return std::string(d.substr(6, 4)) + std::string(d.substr(3, 2)) + std::string(d.substr(0, 2));
}

int32_t dateValue(std::string_view d) {
    std::string t = dateText(d);
    if (t.empty())
        return 0;
    int y = std::stoi(t.substr(0, 4)), m = std::stoi(t.substr(4, 2)),
        dd = std::stoi(t.substr(6, 2));
    if (m < 1 || m > 12 || dd < 1 || dd > 31)
        return 0;
    return dateFromYmd(y, m, dd);
}

// Separators are dropped and missing digits filled with zeros at the right: "10.35" gives
// "103500", an empty text "000000".
std::string timeText(std::string_view t) {
    std::string out;
    for (char c : t) {
        if (c >= '0' && c <= '9')
            out += c;
        else if (c != ':' && c != '.')
            break;
        if (out.size() == 6)
            break;
    }
    while (out.size() < 6)
        out += '0';
    return out;
}

std::string showDate(int32_t date) {
    // The qualifier is needed because this namespace's own dateText, which takes text, hides the
    // one for day numbers.
    return tq::dateText(date);
}

std::string showTime(int32_t time) {
    if (time == 0)
        return {};
    Hms h = hmsFromClock(time);
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", h.hour, h.minute, h.second);
    return b;
}

std::string groupedAccount(std::string_view acc) {
    if (acc.size() < 20)
        return std::string(acc);
    return std::string(acc.substr(0, 5)) + "." + std::string(acc.substr(5, 3)) + "." +
           std::string(acc.substr(8, 1)) + "." + std::string(acc.substr(9, 6)) + "." +
           std::string(acc.substr(15, 5));
}

} // namespace tq::intake
