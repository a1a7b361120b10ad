// The crossing between the program's day numbers (platform/clock.h) and Qt's dates, for the
// date fields of windows. No date (0, or a day outside the calendar) is a null QDate, and a
// null or invalid QDate is no date.
#pragma once

#include "platform/clock.h"

#include <QDate>
#include <cstdint>

namespace tq {

inline QDate qDate(int32_t day) {
    const Ymd y = ymdFromDate(day);
    return QDate(y.year, y.month, y.day);
}

inline int32_t fromQDate(const QDate& d) {
    return d.isValid() ? dateFromYmd(d.year(), d.month(), d.day()) : 0;
}

} // namespace tq
