#include "platform/clock.h"
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Case {
    const char* pic;
    std::string value;
    const char* shown;
};

std::string day(int y, int m, int d) {
    return std::to_string(tq::dateFromYmd(y, m, d));
}
std::string clk(int h, int m, int s) {
    return std::to_string(tq::clockFromHms(h, m, s));
}

TEST(Picture, FormatsNumbersDatesTimesTextsAndPatterns) {
    const Case cases[] = {
        {"@n12.2", "1234.5", "    1,234.50"},
        {"@n12.2", "-1234.567", "   -1,234.57"}, // rounded half away from zero
        {"@n12.2", "0.005", "        0.01"},
        {"@n-12.2", "-7", "       -7.00"},
        {"@n12_.2", "1234567.8", "1 234 567.80"},
        {"@n12`2", "1234.5", "    1.234,50"},
        {"@n012", "42", "000000000042"},
        {"@n_6", "1234", "  1234"},
        {"@n9.2B", "0", "         "},
        {"@n4", "123456", "####"},                         // too wide for the picture
        {"@n15.2", "12345678901.23", "12,345,678,901.23"}, // fits exactly? no: marks overflow below
        {"@n(10.2)", "-5", "    (5.00)"},
        {"@n10.2-", "-5", "     5.00-"},
        {"@d6", day(2024, 1, 5), " 5/01/2024"},
        {"@d06.", day(2024, 1, 5), "05.01.2024"},
        {"@d6.", day(1999, 12, 31), "31.12.1999"},
        {"@d12", day(2024, 3, 9), "20240309"},
        {"@d10-", day(2024, 3, 9), "2024-03-09"},
        {"@d6.", "0", ""},
        {"@t1", clk(8, 5, 0), " 8:05"},
        {"@t04", clk(8, 5, 7), "08:05:07"},
        {"@t4", "0", ""},
        {"@s5", "Привет мир", "Приве"},
        {"@s20", "коротко", "коротко"},
        {"@p###-###-### ##p", "12345678901", "123-456-789 01"},
        {"@p<#.##p", "512", " 5.12"},
        // "B" after the closing "P": blank when zero or empty, never printed itself.
        {"@p#####.###.#.######.#####pb", "40702810000000000001", "40702.810.0.000000.00001"},
        {"@p#####.###.#.######.#####pb", "", ""},
        {"@P####.##.## ##:##:##PB", "20240109134501", "2024.01.09 13:45:01"},
        {"@t4.", clk(13, 45, 1), "13.45.01"},
        {"", "как есть", "как есть"},
    };
    for (const Case& c : cases) {
        std::string got = tq::formatPicture(c.pic, c.value);
        if (std::string(c.pic) == "@n15.2") {
            EXPECT_EQ(got, "###############") << "17 characters do not fit in 15";
            continue;
        }
        EXPECT_EQ(got, c.shown) << c.pic << " of " << c.value;
    }
}

TEST(Picture, ReadsOperatorTextBack) {
    const Case cases[] = {
        {"@n12.2", "", "1 234,5"}, // value: expected descriptor text; shown: operator text
        {"@n12.2", "", "1,234.50"},
        {"@n12`2", "", "1.234,50"},
        {"@n10.2", "", "(12.30)"},
        {"@n10.2", "", "abc"},
        {"@d6.", "", "31.12.2024"},
        {"@d6.", "", "311224"},
        {"@d10-", "", "2024-03-09"},
        {"@d6.", "", "31.02.2024"}, // not in the calendar
        {"@t4", "", "08:05:07"},
        {"@t1", "", "2405"},
        {"@p###-###-### ##p", "", "123-456-789 01"},
        {"@s10", "", "как есть"},
    };
    const std::string expected[] = {
        "1234.5",          "1234.5",        "1234.5", "-12.3",      "0", day(2024, 12, 31),
        day(2024, 12, 31), day(2024, 3, 9), "0",      clk(8, 5, 7), "0", "12345678901",
        "как есть",
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(tq::deformatPicture(cases[i].pic, cases[i].shown), expected[i])
            << cases[i].pic << " reading " << cases[i].shown;
}

// What an entry takes: a number or date picture refuses text that does not fit it rather than
// reading it as something else ("abc12" is not 12, 31 February is not today).
TEST(Picture, TakesOnlyTextThatFitsANumberOrDatePicture) {
    const std::string no = "refused";
    const struct {
        const char* pic;
        const char* text;
        std::string value;
    } cases[] = {
        {"@n04", "12", "12"},
        {"@n04", "0012", "12"},
        {"@n04", "", "0"},
        {"@n04", "   ", "0"},
        {"@n04", "abc12", no},
        {"@n04", "12a", no},
        {"@n04", "12345", no}, // wider than the picture shows
        {"@n3", "abc", no},
        {"@n3", "999", "999"},
        {"@n12.2", "1 234,5", "1234.5"},
        {"@n12.2", "1,234.50", "1234.5"},
        {"@n10.2", "(12.30)", "-12.3"},
        {"@n12.2", "1.2.3", no},
        {"@n12.2", "12 руб", no},
        {"@n-_11b", "-5", "-5"},
        {"@d6.", "28.02.2026", day(2026, 2, 28)},
        {"@d06.", "010226", day(2026, 2, 1)},
        {"@d6.", "", "0"},
        {"@d6.", "31.02.2026", no},
        {"@d6.", "99.99.9999", no},
        {"@d6.", "3a.02.2026", no},
        {"@d6.", "31.12.1700", no}, // before the first day the program counts
        {"@d6.", "31.12.99999999999", no}, // more digits than any number holds
        {"@d6.", "4294967296", no},
        {"@t4", "08:9999999999", "0"},
        {"@s10", "как есть", "как есть"},
        {"@t4", "08:05", clk(8, 5, 0)}, // other pictures read as they always did
    };
    for (const auto& c : cases) {
        std::string v = no;
        EXPECT_EQ(tq::readPicture(c.pic, c.text, v), c.value != no)
            << c.pic << " reading " << c.text;
        EXPECT_EQ(v, c.value) << c.pic << " reading " << c.text;
    }
}

TEST(Picture, RoundTripsEveryDateOfAYearThroughTheRussianPicture) {
    for (int32_t d = tq::dateFromYmd(2023, 12, 25); d <= tq::dateFromYmd(2025, 1, 5); ++d)
        ASSERT_EQ(tq::deformatPicture("@d06.", tq::formatPicture("@d06.", std::to_string(d))),
                  std::to_string(d));
}

// The date texts say what the hand-written formats of the day, month and year said, for every
// day of a span across two year ends and a leap day; no date is blank, or all zeros when asked.
TEST(Picture, DateTextsAsTheFormatsOfDayMonthAndYear) {
    struct Format {
        const char* pic;
        const char* printf;
        bool yearFirst;
    };
    const Format formats[] = {
        {"@d06.", "%02d.%02d.%04d", false}, {"@d12", "%04d%02d%02d", true},
        {"@d10-", "%04d-%02d-%02d", true},  {"@d10\\", "%04d\\%02d\\%02d", true},
        {"@d05.", "%02d.%02d.%02d", false}, {"@d11", "%02d%02d%02d", true}};
    auto printed = [](const Format& f, const tq::Ymd& y) {
        const bool shortYear =
            std::string_view(f.pic) == "@d05." || std::string_view(f.pic) == "@d11";
        const int year = shortYear ? y.year % 100 : y.year;
        char b[24];
        if (f.yearFirst)
            std::snprintf(b, sizeof b, f.printf, year, y.month, y.day);
        else
            std::snprintf(b, sizeof b, f.printf, y.day, y.month, year);
        return std::string(b);
    };
    std::vector<int32_t> days;
    for (int32_t d = tq::dateFromYmd(1999, 12, 20); d <= tq::dateFromYmd(2001, 1, 10); ++d)
        days.push_back(d);
    for (int32_t d :
         {tq::dateFromYmd(1801, 1, 1), tq::dateFromYmd(2024, 2, 29), tq::dateFromYmd(9999, 12, 31)})
        days.push_back(d);
    for (int32_t d : days) {
        const tq::Ymd y = tq::ymdFromDate(d);
        for (const Format& f : formats) {
            ASSERT_EQ(tq::dateText(d, f.pic), printed(f, y)) << f.pic << " " << d;
            ASSERT_EQ(tq::dateText(d, f.pic, true), printed(f, y)) << f.pic << " " << d;
        }
    }
    EXPECT_EQ(tq::dateText(tq::dateFromYmd(1801, 1, 1)), "01.01.1801");
    EXPECT_EQ(tq::dateText(tq::dateFromYmd(9999, 12, 31), "@d12"), "99991231");
    EXPECT_EQ(tq::dateText(tq::dateFromYmd(2024, 3, 9), "@d6."), " 9.03.2024");
    EXPECT_EQ(tq::dateText(tq::dateFromYmd(2024, 2, 29), "@d10\\"), "2024\\02\\29");
    // No date: what the formats printed for the zeros of a day number below 4.
    for (int32_t none : {0, -1, -700000, 3}) {
        EXPECT_EQ(tq::dateText(none), "");
        const tq::Ymd zero = tq::ymdFromDate(none);
        for (const Format& f : formats)
            EXPECT_EQ(tq::dateText(none, f.pic, true), printed(f, zero)) << f.pic << " " << none;
        EXPECT_EQ(tq::dateText(none, "@d06.", true), "00.00.0000");
    }
}

// Under a time picture the helper shows a clock value as the hand-written hh:mm:ss and hhmmss
// formats did, so a stamp is its date text and its time text; no time is blank, or zeros.
TEST(Picture, TimeTextsAsTheFormatsOfHourMinuteAndSecond) {
    for (int32_t s = 0; s < 86400; s += 7) {
        const int32_t clock = tq::clockFromHms(0, 0, s, s % 100);
        const tq::Hms h = tq::hmsFromClock(clock);
        char colons[16], digits[16];
        std::snprintf(colons, sizeof colons, "%02d:%02d:%02d", h.hour, h.minute, h.second);
        std::snprintf(digits, sizeof digits, "%02d%02d%02d", h.hour, h.minute, h.second);
        ASSERT_EQ(tq::dateText(clock, "@t04", true), colons);
        ASSERT_EQ(tq::dateText(clock, "@t05", true), digits);
    }
    for (int32_t none : {0, -1, -8640000}) {
        EXPECT_EQ(tq::dateText(none, "@t04"), "");
        EXPECT_EQ(tq::dateText(none, "@t04", true), "00:00:00");
        EXPECT_EQ(tq::dateText(none, "@t05", true), "000000");
    }
    const int32_t leap = tq::dateFromYmd(2024, 2, 29), last = tq::clockFromHms(23, 59, 59, 99);
    EXPECT_EQ(tq::dateText(leap, "@d10-", true) + "T" + tq::dateText(last, "@t04", true) + "Z",
              "2024-02-29T23:59:59Z");
    EXPECT_EQ(tq::dateText(tq::dateFromYmd(9999, 12, 31), "@d06.", true) + " " +
                  tq::dateText(tq::clockFromHms(0, 0, 0), "@t04", true),
              "31.12.9999 00:00:00");
}

} // namespace
