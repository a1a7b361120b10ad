#include "platform/fixed_clock.h"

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
