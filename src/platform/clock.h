// The runtime's dates and times, and the clock.
//
// A date is a day number: day 4 is 1 January 1801 (so day 1 is 29 December 1800); 0 means
// no date. A time is hundredths of a second after midnight plus one: 1 is midnight, 0 means
// no time. Records and queues keep both as whole numbers.
#pragma once

#include <cstdint>
#include <ctime>

namespace tq {

struct Ymd {
    int year = 0, month = 0, day = 0;
};
struct Hms {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// Day number of a calendar date; 0 for a date outside 1801..9999 or not in the calendar.
int32_t dateFromYmd(int year, int month, int day);
// Calendar date of a day number (zeros for a day number below 4).
Ymd ymdFromDate(int32_t date);
// 0 Sunday .. 6 Saturday.
int dayOfWeek(int32_t date);
int32_t clockFromHms(int hour, int minute, int second, int hundredths = 0);
Hms hmsFromClock(int32_t clock);

struct DateTime {
    int32_t date = 0;
    int32_t time = 0;
};

// Where the program reads the time. Tests put a fixed clock in its place.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the epoch (UTC) and the hundredths within that second.
    virtual void now(std::time_t& seconds, int& hundredths) const = 0;
};

const Clock& clock();
// Binds a clock for the whole process; nullptr restores the system clock.
void setClock(const Clock* c);

// Local date and time now, in the runtime's representation.
DateTime localNow();
int32_t today();
int32_t clockNow();
// Universal date and time now.
DateTime utcNow();
// Local date/time of a moment, and the moment of a local date/time.
DateTime localFromEpoch(std::time_t seconds, int hundredths = 0);
std::time_t epochFromLocal(int32_t date, int32_t time);
DateTime utcFromEpoch(std::time_t seconds, int hundredths = 0);

} // namespace tq
