/*
 * Converts between calendar dates, times of day and two integers: a day number and a count of
 * hundredths of a second. Both civil-date helpers count from 1970 and kEpoch1801 shifts that to
 * the day number. The current time comes from a replaceable Clock, read by localNow and utcNow, on
 * which today and clockNow rest.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>

namespace tq {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end of a year; January and
    // February belong to the year before.
    y -= m <= 2;
    // Division rounds toward zero, so negative years are shifted first to land in the right
    // 400-year era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 lies between 0000-03-01 and 1970-01-01. For 1970-01-01:
    // era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, through the same March-based years.
Ymd civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last day of an era, 146096, becomes
    // 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Ymd{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Day number 4 is 1801-01-01.
const int64_t kEpoch1801 = daysFromCivil(1801, 1, 1) - 4;

class SystemClock : public Clock {
public:
    void now(std::time_t& seconds, int& hundredths) const override {
        auto t = std::chrono::system_clock::now().time_since_epoch();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t).count();
        seconds = static_cast<std::time_t>(ms / 1000);
        // Cut, not rounded: 999 ms gives 99, so the value stays below 100.
        hundredths = static_cast<int>((ms % 1000) / 10);
    }
};

const SystemClock gSystem;
// Null stands for the system clock.
std::atomic<const Clock*> gClock{nullptr};

} // namespace

// Gives 0 for a date that does not exist or lies outside 1801 to 9999, so 0 can serve as "no
// date".
int32_t dateFromYmd(int year, int month, int day) {
    if (year < 1801 || year > 9999 || month < 1 || month > 12 || day < 1)
        return 0;
    static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > mdays[month - 1] + (month == 2 && leap))
        return 0;
    return static_cast<int32_t>(daysFromCivil(year, month, day) - kEpoch1801);
}

Ymd ymdFromDate(int32_t date) {
    if (date < 4)
        return {};
    return civilFromDays(date + kEpoch1801);
}

// 0 is Sunday: day 4, 1801-01-01, was a Thursday. The second step keeps the result in 0 to 6 for
// negative numbers too.
int dayOfWeek(int32_t date) { return ((date % 7) + 7) % 7; }

int32_t clockFromHms(int hour, int minute, int second, int hundredths) {
    // The added 1 makes midnight 1 and leaves 0 for "no time"; 12:30:00.00 is 4500001 and the
    // day's last hundredth 8640000.
    return ((hour * 60 + minute) * 60 + second) * 100 + hundredths + 1;
}

Hms hmsFromClock(int32_t c) {
    if (c <= 0)
        return {};
    int32_t v = c - 1;
    Hms h;
    h.hundredths = v % 100;
    v /= 100;
    h.second = v % 60;
    v /= 60;
    h.minute = v % 60;
    h.hour = v / 60;
    return h;
}

const Clock& clock() {
    const Clock* c = gClock.load(std::memory_order_acquire);
    return c ? *c : static_cast<const Clock&>(gSystem);
}

// The pointer is kept, not the object: the clock must outlive its use here. Null brings the system
// clock back.
void setClock(const Clock* c) { gClock.store(c, std::memory_order_release); }

DateTime localFromEpoch(std::time_t seconds, int hundredths) {
    // A day's log lines and listed files come many to a second: the second last taken apart on
    // this thread is kept.
    struct Last {
        std::time_t seconds = 0;
        bool held = false;
        int32_t date = 0, hour = 0, minute = 0, second = 0;
    };
    thread_local Last last;
    // held is needed because second 0 is itself a valid time. The hundredths stay out of the cache
    // and are added on each call.
    if (!last.held || last.seconds != seconds) {
        std::tm tm{};
        localtime_r(&seconds, &tm);
        last = {seconds,    true,      dateFromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
    return {last.date, clockFromHms(last.hour, last.minute, last.second, hundredths)};
}

DateTime utcFromEpoch(std::time_t seconds, int hundredths) {
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    return {dateFromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
            clockFromHms(tm.tm_hour, tm.tm_min, tm.tm_sec, hundredths)};
}

std::time_t epochFromLocal(int32_t date, int32_t time) {
    Ymd d = ymdFromDate(date);
    Hms h = hmsFromClock(time);
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = h.hour;
    tm.tm_min = h.minute;
    tm.tm_sec = h.second;
    // Lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    return mktime(&tm);
}

DateTime localNow() {
    std::time_t s;
    int h;
    clock().now(s, h);
    return localFromEpoch(s, h);
}

DateTime utcNow() {
    std::time_t s;
    int h;
    clock().now(s, h);
    return utcFromEpoch(s, h);
}

// today and clockNow each read the clock anew, so a pair of calls around midnight can mix two
// days; take both values from one localNow when they must belong together.
int32_t today() { return localNow().date; }
int32_t clockNow() { return localNow().time; }

} // namespace tq
