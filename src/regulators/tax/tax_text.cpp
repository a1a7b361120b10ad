#include "regulators/tax/tax_text.h"

#include "platform/clock.h"

#include <cstdio>

namespace tq::modules::tax {

std::string zeroPadded(long value, int width) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*ld", width, value);
    return b;
}

std::string ymdText(int32_t date) {
    const Ymd d = ymdFromDate(date);
    return zeroPadded(d.year, 4) + zeroPadded(d.month, 2) + zeroPadded(d.day, 2);
}

} // namespace tq::modules::tax
