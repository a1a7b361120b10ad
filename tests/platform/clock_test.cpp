#include "platform/fixed_clock.h"

#include <ctime>

#include <gtest/gtest.h>

TEST(Clock, DayNumbersAndTimesOfTheRuntime) {
    struct Case {
        int y, m, d;
        int32_t day;
    };
    const Case cases[] = {{1801, 1, 1, 4}, {1800 + 1, 1, 2, 5}, {1900, 3, 1, 36222},
                          {2000, 2, 29, 72746}, {2026, 12, 16, 82533}};
    for (const Case& c : cases) {
        EXPECT_EQ(tq::dateFromYmd(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
        tq::Ymd back = tq::ymdFromDate(c.day);
        EXPECT_EQ(back.year, c.y);
        EXPECT_EQ(back.month, c.m);
        EXPECT_EQ(back.day, c.d);
    }
    EXPECT_EQ(tq::dateFromYmd(2023, 2, 29), 0);
    EXPECT_EQ(tq::dayOfWeek(4), 4); // 1 January 1801 was a Thursday
    EXPECT_EQ(tq::clockFromHms(0, 0, 0), 1);
    EXPECT_EQ(tq::clockFromHms(23, 59, 59, 99), 8640000);
    tq::Hms h = tq::hmsFromClock(tq::clockFromHms(12, 34, 56, 78));
    EXPECT_EQ(h.hour * 1000000 + h.minute * 10000 + h.second * 100 + h.hundredths, 12345678);
}

TEST(Clock, AnInjectedClockDrivesNow) {
    tq::FixedClock fixed(1700000000); // 2023-11-14 22:13:20 UTC
    tq::setClock(&fixed);
    tq::DateTime u = tq::utcNow();
    tq::setClock(nullptr);
    EXPECT_EQ(u.date, tq::dateFromYmd(2023, 11, 14));
    EXPECT_EQ(u.time, tq::clockFromHms(22, 13, 20));
}

// The local day and time of a moment are the system's, whatever moments were asked for before
// on the thread: the same second again with other hundredths, the next second, a day later, and
// back.
TEST(Clock, LocalTimesOfMomentsAskedInAnyOrder) {
    const std::time_t base = 1772668799; // a second before a midnight (UTC)
    const std::time_t seconds[] = {base,        base, base + 1, base,     base + 86400, base + 86400,
                                   base - 3600, 0,    base + 1, base + 1};
    int hundredths = 0;
    for (const std::time_t s : seconds) {
        hundredths = (hundredths + 37) % 100;
        std::tm tm{};
        ASSERT_NE(localtime_r(&s, &tm), nullptr);
        const tq::DateTime t = tq::localFromEpoch(s, hundredths);
        EXPECT_EQ(t.date, tq::dateFromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)) << s;
        EXPECT_EQ(t.time, tq::clockFromHms(tm.tm_hour, tm.tm_min, tm.tm_sec, hundredths)) << s;
    }
}
