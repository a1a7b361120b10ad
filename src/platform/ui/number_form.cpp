#include "platform/ui/number_form.h"

#include "platform/number_text.h"

#include <algorithm>

namespace tq::kit {

bool defaultNumberSeparators(std::string_view p) {
    if (p.size() < 2 || p[0] != '@' || (p[1] != 'n' && p[1] != 'N'))
        return false;
    std::size_t i = 2;
    auto at = [&](std::size_t k) { return k < p.size() ? p[k] : '\0'; };
    if (at(i) == '$')
        ++i;
    if (at(i) == '-' || at(i) == '(')
        ++i;
    if (at(i) == '0' || at(i) == '_' || at(i) == '*')
        ++i;
    while (asciiDigit(at(i)))
        ++i;
    const char c = at(i), next = at(i + 1);
    // A grouping character of its own, or a decimal comma.
    if ((c == '.' || c == '-' || c == '_' || c == '`') &&
        (next == '.' || next == '`' || next == 'v' || next == 'V'))
        return false;
    return c != '`';
}

std::string shownNumber(std::string_view picture, std::string formatted) {
    if (!defaultNumberSeparators(picture))
        return formatted;
    for (char& c : formatted)
        c = c == ',' ? ' ' : c == '.' ? ',' : c;
    return formatted;
}

std::string shownDate(std::string_view p, std::string formatted) {
    if (p.size() < 3 || p[0] != '@')
        return formatted;
    const char kind = p[1] == 'D' ? 'd' : p[1] == 'T' ? 't' : p[1];
    if (kind != 'd' && kind != 't')
        return formatted;
    std::size_t i = 2;
    if (p[i] == '0')
        ++i;
    int number = 0;
    while (i < p.size() && asciiDigit(p[i]))
        number = number * 10 + (p[i++] - '0');
    // A day-first date's day and a 24-hour time's hour that the picture pads with a blank
    // show with their zero ("01.11.2017", "07.49.31"), whatever separator the picture names.
    const bool leading = kind == 'd' ? number >= 5 && number <= 8
                                     : number == 1 || number == 2 || number == 4 ||
                                           number == 5 || number == 8;
    if (leading && formatted.size() > 1 && formatted[0] == ' ' &&
        formatted[1] >= '0' && formatted[1] <= '9')
        formatted[0] = '0';
    // Only the day-first dates without a separator of their own take points for slashes.
    if (kind == 'd' && (number == 5 || number == 6) && i == p.size())
        std::replace(formatted.begin(), formatted.end(), '/', '.');
    return formatted;
}

std::string typedNumber(std::string_view picture, std::string typed) {
    if (!defaultNumberSeparators(picture))
        return typed;
    // Blanks between digits group thousands; a comma is the decimal point.
    std::string out;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c == ' ' && i > 0 && i + 1 < typed.size() && asciiDigit(typed[i + 1]) &&
            !out.empty() && asciiDigit(out.back()))
            continue;
        out += c == ',' ? '.' : c;
    }
    return out;
}

} // namespace tq::kit
