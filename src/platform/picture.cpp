/*
 * Turns stored values into display text and typed text back into stored values, both as plain
 * strings. The letter after "@" picks the routine, and the picture is parsed afresh on each call,
 * so calls share only the constant month tables. A number or pattern value too wide for its
 * picture shows as "#" marks; numbers, dates and times that do not read come back as "0". Reading
 * alone is lenient and skips characters it does not know, so checked input runs that same reading
 * first and then examines the typed text and the result together.
 */
#include "platform/picture.h"

#include "platform/clock.h"
#include "platform/decimal.h"
#include "platform/number_text.h"
#include "platform/text_trim.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tq {

namespace {

// The cast is needed because tolower is undefined for negative values, which bytes above 127 have
// where char is signed.
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// ---- Numbers ---------------------------------------------------------------------------------

struct NumPic {
    // Set at the end of parsing. While it is false the formatter returns the value untouched and
    // the reader works with six places.
    bool ok = false;
    char fill = 0; // 0 none, '0', ' ', '*'
    int size = 0;
    char group = ','; // 0 for none
    char point = '.';
    // Also the power of ten by which values are scaled, so that formatting works on whole numbers.
    int places = 0;
    bool parens = false; // (n)
    bool trailingSign = false;
    bool blankZero = false;
};

// Reads the picture once, left to right, and each step consumes only what it recognises. A "$" and
// a leading "-" are stepped over without being recorded. "@n12`2" ends as size 12, point ",",
// group "." and places 2.
NumPic parseNumPic(std::string_view p) {
    NumPic n;
    std::size_t i = 2; // after "@n"
    // Gives a null character past the end, which matches none of the tests, so a picture may stop
    // at any step.
    auto at = [&](std::size_t k) { return k < p.size() ? p[k] : '\0'; };
    if (at(i) == '$')
        ++i;
    if (at(i) == '-')
        ++i;
    else if (at(i) == '(') {
        n.parens = true;
        ++i;
    }
    bool groupGiven = false;
    if (at(i) == '0' || at(i) == '_' || at(i) == '*') {
        // The fill stands before the size, so in "@n012" the 0 is the fill and the size is 12. A
        // fill turns grouping off, but a grouping character further on can set it again.
        n.fill = at(i) == '_' ? ' ' : at(i);
        n.group = 0;
        ++i;
    }
    while (asciiDigit(at(i)))
        n.size = n.size * 10 + (p[i++] - '0');
    // A grouping character stands before the places indicator (or alone at the end).
    char c = at(i);
    // The same characters can mean a group, a point or a trailing sign, so the next one decides.
    // In "@n12_.2" the "_" is followed by "." and becomes the group; in "@n12-" nothing follows,
    // and the "-" is left to the flag loop at the end.
    if ((c == '.' || c == '-' || c == '_' || c == '`') && i + 1 < p.size() &&
        (p[i + 1] == '.' || p[i + 1] == '`' || lower(p[i + 1]) == 'v')) {
        n.group = c == '_' ? ' ' : c == '`' ? ',' : c;
        groupGiven = true;
        ++i;
    }
    c = at(i);
    if (c == '.' || c == '`' || lower(c) == 'v') {
        n.point = c == '`' ? ',' : '.';
        // With a decimal comma the default group comma would be ambiguous, so it gives way to a
        // point. A group named in the picture stays.
        if (c == '`' && !groupGiven && n.group == ',')
            n.group = '.';
        ++i;
        while (asciiDigit(at(i)))
            n.places = n.places * 10 + (p[i++] - '0');
    }
    for (; i < p.size(); ++i) {
        char d = lower(p[i]);
        if (d == '-')
            n.trailingSign = true;
        else if (d == ')')
            n.parens = true;
        else if (d == 'b')
            n.blankZero = true;
    }
    // A picture without a size is unusable. At most 17 places, plus the extra one used for
    // rounding, make a factor of 10^18, which still fits int64_t.
    n.ok = n.size > 0 && n.places < 18;
    return n;
}

// The value scaled to `places`, rounded half away from zero.
bool scaledValue(std::string_view value, int places, int64_t& out) {
    std::string t = std::string(trim(value, " \t"));
    if (t.empty()) {
        out = 0;
        return true;
    }
    int64_t v = 0;
    // One place more than needed is read so that it can decide the rounding: "1.235" for 2 places
    // gives 1235, and (1235 + 5) / 10 is 124. Negative values subtract 5 because integer division
    // cuts toward zero.
    if (parseScaled(t, places + 1, v)) {
        out = v >= 0 ? (v + 5) / 10 : (v - 5) / 10;
        return true;
    }
    // Floating point is the fallback. Text from which strtod takes nothing is refused; what
    // follows a leading number is not looked at.
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    if (end == t.c_str())
        return false;
    for (int k = 0; k < places; ++k)
        d *= 10;
    // Tested before the cast, since converting a double outside the range of int64_t is undefined.
    if (d > 9.2e18 || d < -9.2e18)
        return false;
    out = static_cast<int64_t>(d >= 0 ? d + 0.5 : d - 0.5);
    return true;
}

std::string formatNumber(std::string_view pic, std::string_view value) {
    NumPic n = parseNumPic(pic);
    if (!n.ok)
        return std::string(value);
    int64_t v = 0;
    // A value that does not read is shown as zero, and so as blanks under a "B" picture.
    if (!scaledValue(value, n.places, v))
        v = 0;
    if (v == 0 && n.blankZero)
        return std::string(static_cast<std::size_t>(n.size), ' ');
    bool neg = v < 0;
    // Negating in unsigned arithmetic also gives the right magnitude for the lowest int64_t, whose
    // negation does not fit the signed type.
    uint64_t a = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(a);
    // Makes sure that a digit stands before the point: 5 with 2 places becomes "005", which is
    // then split into "0" and "05".
    if (static_cast<int>(digits.size()) <= n.places)
        digits.insert(0, static_cast<std::size_t>(n.places + 1 - static_cast<int>(digits.size())),
                      '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(n.places));
    std::string frac = digits.substr(whole.size());
    std::string body;
    // Built from the last digit backwards, with a mark after each three digits when more follow:
    // "1234567" gives "1,234,567".
    if (n.group) {
        int k = 0;
        for (std::size_t j = whole.size(); j-- > 0;) {
            if (k && k % 3 == 0)
                body.insert(body.begin(), n.group);
            body.insert(body.begin(), whole[j]);
            ++k;
        }
    } else {
        body = whole;
    }
    if (n.places)
        body += n.point + frac;
    std::string signL, signR;
    if (neg) {
        // Parentheses win over a trailing sign, and a leading minus is used when the picture asks
        // for neither, even if it names no sign at all.
        if (n.parens) {
            signL = "(";
            signR = ")";
        } else if (n.trailingSign) {
            signR = "-";
        } else {
            signL = "-";
        }
    }
    // The sign and the group marks count towards the width. "-1,234.50" takes 9 characters: under
    // @n12.2 that leaves room for 3, under @n8.2 it is -1 and the whole field becomes "#".
    int room = n.size - static_cast<int>(signL.size() + signR.size() + body.size());
    if (room < 0)
        return std::string(static_cast<std::size_t>(n.size), '#');
    // Zeros and stars go between sign and digits, blanks go before the sign: -12 gives "-0012"
    // under @n05 and "  -12" under @n5.
    if (n.fill == '0' || n.fill == '*')
        return signL + std::string(static_cast<std::size_t>(room), n.fill) + body + signR;
    return std::string(static_cast<std::size_t>(room), ' ') + signL + body + signR;
}

// Rebuilds a plain number in `t` from digits and points, and keeps the sign apart, so "(12)" and
// "12-" both give "-12". Group marks and unknown characters are dropped without an error, which is
// why readPicture checks the text as well.
std::string deformatNumber(std::string_view pic, std::string_view text) {
    NumPic n = parseNumPic(pic);
    std::string t;
    bool neg = false;
    // Operators type the decimal comma ("1234,5") under a picture with a decimal point: a
    // last comma followed only by up to `places` digits is the point, not a group mark.
    std::size_t commaPoint = std::string_view::npos;
    if (n.ok && n.point == '.' && n.places > 0 && text.find('.') == std::string_view::npos) {
        std::size_t c = text.rfind(',');
        if (c != std::string_view::npos) {
            // The number of digits after the comma separates its two meanings. Under @n12.2
            // "1234,5" has one, so the comma is the point; "1,234" has three, so it is a group
            // mark.
            std::string_view rest = trimRight(text.substr(c + 1));
            bool digitsOnly = !rest.empty() && rest.size() <= static_cast<std::size_t>(n.places);
            for (char d : rest)
                digitsOnly = digitsOnly && asciiDigit(d);
            if (digitsOnly)
                commaPoint = c;
        }
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == commaPoint) {
            t += '.';
            continue;
        }
        if (asciiDigit(c))
            t += c;
        else if (c == '-' || c == '(')
            neg = true;
        else if (n.ok && c == n.point)
            t += '.';
        else if (c == '.' || c == ',') {
            // A separator that is not the picture's group mark reads as the point (operators
            // type "12,5" and "12.5" alike).
            if (!(n.ok && c == n.group && n.group != n.point))
                t += '.';
        }
    }
    if (t.empty() || t == ".")
        return "0";
    int places = n.ok ? n.places : 6;
    int64_t v = 0;
    if (!parseScaled(t, places, v))
        return "0";
    if (neg)
        v = -v;
    std::string r = formatScaled(v, places);
    // "12.50" and "12" are what the descriptor takes; drop a needless fraction.
    if (r.find('.') != std::string::npos) {
        // Done only when there is a point, since stripping zeros from a whole number would turn
        // "100" into "1".
        while (!r.empty() && r.back() == '0')
            r.pop_back();
        if (!r.empty() && r.back() == '.')
            r.pop_back();
    }
    return r == "-0" ? "0" : r;
}

// ---- Dates and times -------------------------------------------------------------------------

struct DtPic {
    int number = 0;
    bool zeroPad = false;
    char sep = 0; // 0 means the picture's default
    bool blank = false;
};

// A 0 right after the letter is a flag and not part of the number: "@d06." gives number 6, zero
// padding and the separator ".". If several separators follow, the last one counts.
DtPic parseDtPic(std::string_view p) {
    DtPic d;
    std::size_t i = 2;
    if (i < p.size() && p[i] == '0') {
        d.zeroPad = true;
        ++i;
    }
    while (i < p.size() && asciiDigit(p[i]))
        d.number = d.number * 10 + (p[i++] - '0');
    for (; i < p.size(); ++i) {
        char c = p[i];
        if (c == '.' || c == '-' || c == '/' || c == ':' || c == '\\')
            d.sep = c;
        else if (c == '_')
            d.sep = ' ';
        else if (c == '`')
            d.sep = ',';
        else if (lower(c) == 'b')
            d.blank = true;
    }
    return d;
}

std::string four(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04d", v);
    return b;
}
// Two characters wide either way, so that columns line up: 5 gives "05" or " 5". The remainder
// keeps larger numbers within that width.
std::string firstPart(int v, bool zeroPad) {
    char b[8];
    std::snprintf(b, sizeof b, zeroPad ? "%02d" : "%2d", v % 100);
    return b;
}

const char* const kMonths[12] = {"янв", "фев", "мар", "апр", "май", "июн",
                                 "июл", "авг", "сен", "окт", "ноя", "дек"};
// Genitive forms, as Russian needs after a day number: "5 мая 2024".
const char* const kMonthNames[12] = {"января",   "февраля", "марта",  "апреля",
                                     "мая",      "июня",    "июля",   "августа",
                                     "сентября", "октября", "ноября", "декабря"};

std::string formatDate(std::string_view pic, std::string_view value) {
    DtPic p = parseDtPic(pic);
    int64_t day = std::strtoll(std::string(trim(value, " \t")).c_str(), nullptr, 10);
    // Text that is no number reads as 0 here and so shows blank too.
    if (day <= 0)
        return {};
    Ymd d = ymdFromDate(static_cast<int32_t>(day));
    // A year of 0 is taken as no date. The return has to come before month - 1 is used as an index
    // into the name tables.
    if (d.year == 0)
        return {};
    char s = p.sep ? p.sep : '/';
    bool z = p.zeroPad;
    switch (p.number) {
    case 1:
        return firstPart(d.month, z) + s + lastTwoDigits(d.day) + s + lastTwoDigits(d.year);
    case 2:
        return firstPart(d.month, z) + s + lastTwoDigits(d.day) + s + four(d.year);
    case 3:
        return std::string(kMonths[d.month - 1]) + ' ' + lastTwoDigits(d.day) + ", " + four(d.year);
    case 4:
        return std::string(kMonthNames[d.month - 1]) + ' ' + lastTwoDigits(d.day) + ", " +
               four(d.year);
    case 5:
        return firstPart(d.day, z) + s + lastTwoDigits(d.month) + s + lastTwoDigits(d.year);
    case 7:
        return firstPart(d.day, z) + ' ' + kMonths[d.month - 1] + ' ' + lastTwoDigits(d.year);
    case 8:
        return firstPart(d.day, z) + ' ' + kMonths[d.month - 1] + ' ' + four(d.year);
    case 9:
        return lastTwoDigits(d.year) + s + lastTwoDigits(d.month) + s + lastTwoDigits(d.day);
    case 10:
        return four(d.year) + s + lastTwoDigits(d.month) + s + lastTwoDigits(d.day);
    // The compact forms ignore both the separator and the padding flag, so their digits stay at
    // fixed positions and can be split again by deformatDate.
    case 11:
        return lastTwoDigits(d.year) + lastTwoDigits(d.month) + lastTwoDigits(d.day);
    case 12:
        return four(d.year) + lastTwoDigits(d.month) + lastTwoDigits(d.day);
    case 13:
        return firstPart(d.month, z) + s + lastTwoDigits(d.year);
    case 14:
        return firstPart(d.month, z) + s + four(d.year);
    case 15:
        return lastTwoDigits(d.year) + s + lastTwoDigits(d.month);
    case 16:
        return four(d.year) + s + lastTwoDigits(d.month);
    case 18:
        return std::to_string(d.day) + ' ' + kMonthNames[d.month - 1] + ' ' + four(d.year);
    default: // 6, 17 (the desktop's short date, dd.mm.yyyy here) and unknown numbers
        if (p.number == 17 && !p.sep)
            s = '.';
        return firstPart(d.day, z || p.number == 17) + s + lastTwoDigits(d.month) + s +
               four(d.year);
    }
}

// Splits an operator's text into its numbers ("31.12.2024" -> 31 12 2024; "311224" under a
// compact picture is split by the caller).
std::vector<int> numbersIn(std::string_view t, std::vector<int>* widths = nullptr) {
    std::vector<int> r;
    // `cur` is -1 between numbers, so that a typed 0 still counts as one. `w` counts digits, which
    // callers need because "010124" becomes 10124 and has lost its leading zero.
    int cur = -1, w = 0;
    for (char c : t) {
        if (asciiDigit(c)) {
            // Nine digits at most: a tenth would not fit the number before it is refused.
            if (++w > 9)
                return {};
            cur = (cur < 0 ? 0 : cur * 10) + (c - '0');
        } else if (cur >= 0) {
            r.push_back(cur);
            if (widths)
                widths->push_back(w);
            cur = -1;
            w = 0;
        }
    }
    // A number that runs to the end of the text has no separator after it that would have stored
    // it.
    if (cur >= 0) {
        r.push_back(cur);
        if (widths)
            widths->push_back(w);
    }
    return r;
}

// The typed width decides, not the value: "24" gives 2024 while "0024" stays year 24. The split is
// fixed at 50, so 49 gives 2049 and 50 gives 1950.
int fullYear(int y, int width) {
    if (width > 2)
        return y;
    // Two-digit years: the window of the last 80 years and the next 20.
    return y < 50 ? 2000 + y : 1900 + y;
}

// Takes three separated numbers or a single run of 6 or 8 digits; any other count gives "0". Day
// and month are not range-checked here but passed to dateFromYmd as typed.
std::string deformatDate(std::string_view pic, std::string_view text) {
    DtPic p = parseDtPic(pic);
    std::vector<int> w;
    std::vector<int> n = numbersIn(text, &w);
    int y = 0, m = 0, d = 0;
    if (n.size() == 1 && (w[0] == 6 || w[0] == 8)) {
        // Digits only: split as the picture orders them.
        int v = n[0];
        bool yearFirst = p.number == 9 || p.number == 10 || p.number == 11 || p.number == 12;
        int yw = w[0] == 8 ? 4 : 2;
        // Cuts the year off the end: 31122024 / 10000 and 311224 / 100 both leave 3112, from which
        // the month is 12 and the day 31.
        int yd = yw == 4 ? 10000 : 100;
        if (yearFirst) {
            d = v % 100;
            m = v / 100 % 100;
            y = fullYear(v / 10000, yw);
        } else if (p.number == 1 || p.number == 2) {
            y = fullYear(v % yd, yw);
            d = v / yd % 100;
            m = v / yd / 100;
        } else {
            y = fullYear(v % yd, yw);
            m = v / yd % 100;
            d = v / yd / 100;
        }
    } else if (n.size() == 3) {
        switch (p.number) {
        case 1:
        case 2:
            m = n[0];
            d = n[1];
            y = fullYear(n[2], w[2]);
            break;
        case 9:
        case 10:
            y = fullYear(n[0], w[0]);
            m = n[1];
            d = n[2];
            break;
        default:
            d = n[0];
            m = n[1];
            y = fullYear(n[2], w[2]);
            break;
        }
    } else {
        return "0";
    }
    return std::to_string(dateFromYmd(y, m, d));
}

std::string formatTime(std::string_view pic, std::string_view value) {
    DtPic p = parseDtPic(pic);
    int64_t c = std::strtoll(std::string(trim(value, " \t")).c_str(), nullptr, 10);
    // Zero, negative and unreadable clock values count as no time and show blank.
    if (c <= 0)
        return {};
    Hms t = hmsFromClock(static_cast<int32_t>(c));
    char s = p.sep ? p.sep : ':';
    bool z = p.zeroPad;
    auto ampm = [&](bool withSeconds) {
        // Hours 0 and 12 both show as 12: five past midnight is "12:05AM", and 13:05 is " 1:05PM"
        // without zero padding.
        int h = t.hour % 12 == 0 ? 12 : t.hour % 12;
        std::string r = firstPart(h, z) + s + lastTwoDigits(t.minute);
        if (withSeconds)
            r += s + lastTwoDigits(t.second);
        return r + (t.hour < 12 ? "AM" : "PM");
    };
    switch (p.number) {
    case 2:
        return firstPart(t.hour, z) + lastTwoDigits(t.minute);
    case 3:
        return ampm(false);
    case 4:
    case 8:
        return firstPart(t.hour, z) + s + lastTwoDigits(t.minute) + s + lastTwoDigits(t.second);
    case 5:
        return firstPart(t.hour, z) + lastTwoDigits(t.minute) + lastTwoDigits(t.second);
    case 6:
        return ampm(true);
    default:
        return firstPart(t.hour, z) + s + lastTwoDigits(t.minute);
    }
}

// The picture plays no part; the digits decide. "1530" is split as hours and minutes, "153045"
// with seconds as well. Separated text needs at least two numbers, and missing seconds are 0. A
// lone number of another length gives "0".
std::string deformatTime(std::string_view, std::string_view text) {
    std::vector<int> w;
    std::vector<int> n = numbersIn(text, &w);
    int h = 0, m = 0, s = 0;
    if (n.size() == 1 && (w[0] == 4 || w[0] == 6)) {
        int v = n[0];
        if (w[0] == 6) {
            s = v % 100;
            v /= 100;
        }
        m = v % 100;
        h = v / 100;
    } else if (n.size() >= 2) {
        h = n[0];
        m = n[1];
        s = n.size() > 2 ? n[2] : 0;
    } else {
        return "0";
    }
    // Checked before the conversion, so "25:00" gives "0" and never reaches it.
    if (h > 23 || m > 59 || s > 59)
        return "0";
    return std::to_string(clockFromHms(h, m, s));
}

// ---- Texts and patterns ----------------------------------------------------------------------

std::string formatString(std::string_view pic, std::string_view value) {
    std::size_t size = 0;
    for (std::size_t i = 2; i < pic.size() && asciiDigit(pic[i]); ++i)
        size = size * 10 + static_cast<std::size_t>(pic[i] - '0');
    // A size of 0 means that the picture named none, so nothing is cut. Shorter values are not
    // padded.
    if (size == 0 || value.size() <= size)
        return std::string(value);
    return std::string(value.substr(0, size));
}

// A pattern "@P...P" may end with "B": blank when the value is zero or empty.
bool patternBlank(std::string_view pic) {
    // The length test keeps "@pb" from having its opening letter taken for the closing one.
    return pic.size() > 3 && lower(pic.back()) == 'b' && lower(pic[pic.size() - 2]) == 'p';
}

// Strips from the outside in, the "B" before the closing "p": "@p##-##pB" leaves "##-##". The
// result is a view into the picture and lives only as long as its text.
std::string_view patternBody(std::string_view pic) {
    std::string_view body = pic.substr(2);
    if (patternBlank(pic))
        body.remove_suffix(1);
    if (!body.empty() && lower(body.back()) == 'p')
        body.remove_suffix(1);
    return body;
}

// Keeps only the digits of the value, so a sign or a point is lost, and deals them out to the
// slots from the left after padding with zeros: "1245" in "###-##" gives "012-45".
std::string formatPattern(std::string_view pic, std::string_view value) {
    std::string_view body = patternBody(pic);
    std::string digits;
    for (char c : value)
        if (asciiDigit(c))
            digits += c;
    if (patternBlank(pic) && digits.find_first_not_of('0') == std::string::npos)
        return {};
    std::size_t slots = 0;
    for (char c : body)
        if (c == '#' || c == '<')
            ++slots;
    // Covers the whole pattern, literals included, instead of showing a cut number. It also keeps
    // the subtraction that follows from wrapping below zero.
    if (digits.size() > slots)
        return std::string(body.size(), '#');
    digits.insert(0, slots - digits.size(), '0');
    std::string out;
    std::size_t k = 0;
    bool leading = true;
    for (char c : body) {
        if (c == '#' || c == '<') {
            char d = digits[k++];
            // Blanks a zero only until the first digit is printed. In "<#:##" 905 gives " 9:05",
            // while 5 gives " 0:05", because the "#" slot prints its zero and ends the leading
            // run.
            if (c == '<' && leading && d == '0') {
                out += ' ';
                continue;
            }
            leading = false;
            out += d;
        } else {
            out += c;
        }
    }
    return out;
}

// The literals are not compared with the pattern; whatever digits the text holds are joined, so
// "012-45" gives "1245".
std::string deformatPattern(std::string_view, std::string_view text) {
    std::string digits;
    for (char c : text)
        if (asciiDigit(c))
            digits += c;
    std::size_t i = 0;
    // Stops before the last digit, so "000" still leaves "0".
    while (i + 1 < digits.size() && digits[i] == '0')
        ++i;
    return digits.empty() ? "0" : digits.substr(i);
}

std::string formatScientific(std::string_view pic, std::string_view value) {
    std::size_t size = 0, places = 0, i = 2;
    for (; i < pic.size() && asciiDigit(pic[i]); ++i)
        size = size * 10 + static_cast<std::size_t>(pic[i] - '0');
    if (i < pic.size() && (pic[i] == '.' || pic[i] == '`'))
        for (++i; i < pic.size() && asciiDigit(pic[i]); ++i)
            places = places * 10 + static_cast<std::size_t>(pic[i] - '0');
    // The remainders hold the width to 39 and the places to 19, so the text fits the buffer
    // whatever the picture asks for.
    char b[64];
    std::snprintf(b, sizeof b, "%*.*e", static_cast<int>(size % 40), static_cast<int>(places % 20),
                  std::strtod(std::string(trim(value, " \t")).c_str(), nullptr));
    return b;
}

} // namespace

std::string dateText(int32_t date, std::string_view picture, bool zeros) {
    std::string text = formatPicture(picture, std::to_string(date));
    if (text.empty() && zeros) {
        // A real date is formatted only for its shape, and then its digits are zeroed:
        // "01.01.1801" becomes "00.00.0000". Separators stay, and so does a padding blank: "@d6."
        // gives " 0.00.0000".
        text = formatPicture(picture, std::to_string(dateFromYmd(1801, 1, 1)));
        for (char& c : text)
            if (asciiDigit(c))
                c = '0';
    }
    return text;
}

// The routines behind each kind skip the first two characters unseen, so a picture must have both
// to get a kind. Upper and lower case are equal, and "k" is handled as a pattern.
char pictureKind(std::string_view picture) {
    if (picture.size() < 2 || picture[0] != '@')
        return 0;
    char k = lower(picture[1]);
    switch (k) {
    case 'n':
    case 'd':
    case 't':
    case 's':
    case 'p':
    case 'e':
        return k;
    case 'k':
        return 'p';
    default:
        return 0;
    }
}

std::string formatPicture(std::string_view picture, std::string_view value) {
    switch (pictureKind(picture)) {
    case 'n':
        return formatNumber(picture, value);
    case 'd':
        return formatDate(picture, value);
    case 't':
        return formatTime(picture, value);
    case 's':
        return formatString(picture, value);
    case 'p':
        return formatPattern(picture, value);
    case 'e':
        return formatScientific(picture, value);
    default:
        return std::string(value);
    }
}

std::string deformatPicture(std::string_view picture, std::string_view text) {
    switch (pictureKind(picture)) {
    case 'n':
    case 'e':
        return deformatNumber(picture, text);
    case 'd':
        return trim(text).empty() ? "0" : deformatDate(picture, text);
    case 't':
        return trim(text).empty() ? "0" : deformatTime(picture, text);
    case 'p':
        return deformatPattern(picture, text);
    default:
        return std::string(text);
    }
}

namespace {

// Catches what the lenient reader lets through: it drops letters, so "12a" would read as 12.
// `value` must be that reader's result for the same `text`.
bool numberFits(std::string_view picture, std::string_view text, const std::string& value) {
    NumPic n = parseNumPic(picture);
    bool nonZeroDigit = false;
    for (char c : text) {
        if (asciiDigit(c)) {
            nonZeroDigit = nonZeroDigit || c != '0';
            continue;
        }
        bool mark = c == ' ' || c == '\t' || c == '-' || c == '+' || c == '(' || c == ')' ||
                    c == '.' || c == ',' || (n.ok && (c == n.group || c == n.point));
        if (!mark)
            return false;
    }
    // Text with digits that still reads as zero did not read ("1.2.3", "--5").
    if (nonZeroDigit && value == "0")
        return false;
    if (!n.ok)
        return true;
    // Shown back through the picture it must not overflow ("####").
    std::string shown = formatNumber(picture, value);
    // Using the formatter as the width test makes signs and marks count too: "-1234" is refused
    // under @n04 although its four digits would fit.
    return shown.find_first_not_of('#') != std::string::npos || shown.empty();
}

// The characters are checked because numbersIn takes any non-digit as a separator, so "31x12x2024"
// would otherwise pass as a date.
bool dateFits(std::string_view text, const std::string& value) {
    for (char c : text)
        if (!asciiDigit(c) && c != ' ' && c != '\t' && c != '.' && c != '/' && c != '-' && c != ',')
            return false;
    return value != "0";
}

} // namespace

bool readPicture(std::string_view picture, std::string_view text, std::string& value) {
    // Read into a local first, so that a refusal can leave the caller's value alone.
    std::string v = deformatPicture(picture, text);
    char kind = pictureKind(picture);
    // Only these two kinds can be refused. A time that does not read, such as "25:00", is stored
    // as "0" and still returns true.
    if (kind == 'n' || kind == 'd') {
        if (trim(text, " \t").empty())
            v = "0";
        else if (kind == 'n' ? !numberFits(picture, text, v) : !dateFits(text, v))
            return false;
    }
    value = std::move(v);
    return true;
}

} // namespace tq
