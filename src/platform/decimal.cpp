#include "platform/decimal.h"

#include <cstdlib>

namespace tq {

bool parseScaled(std::string_view s, int places, int64_t& out) {
    out = 0;
    std::size_t i = 0, n = s.size();
    while (i < n && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    while (n > i && (s[n - 1] == ' ' || s[n - 1] == '\t'))
        --n;
    bool neg = false;
    if (i < n && (s[i] == '-' || s[i] == '+'))
        neg = s[i++] == '-';
    int64_t whole = 0;
    bool any = false;
    constexpr int64_t limit = INT64_MAX / 10 - 9;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (whole > limit)
            return false;
        whole = whole * 10 + (s[i] - '0');
        any = true;
    }
    int64_t frac = 0;
    int fracDigits = 0;
    if (i < n && (s[i] == '.' || s[i] == ',')) {
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
            any = true;
            if (fracDigits < places) {
                frac = frac * 10 + (s[i] - '0');
                ++fracDigits;
            }
        }
    }
    if (!any || i != n)
        return false;
    for (; fracDigits < places; ++fracDigits)
        frac *= 10;
    int64_t scale = 1;
    for (int k = 0; k < places; ++k) {
        if (whole > INT64_MAX / 10)
            return false;
        whole *= 10;
        scale *= 10;
    }
    int64_t v = whole + frac;
    out = neg ? -v : v;
    return true;
}

std::string formatScaled(int64_t value, int places) {
    bool neg = value < 0;
    uint64_t u = neg ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(u);
    if (places > 0) {
        if (static_cast<int>(digits.size()) <= places)
            digits.insert(0, places + 1 - digits.size(), '0');
        digits.insert(digits.size() - places, 1, '.');
    }
    return neg ? "-" + digits : digits;
}

} // namespace tq
