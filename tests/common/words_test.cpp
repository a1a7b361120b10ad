/*
 * Checks the Russian wording of sums and dates: mSum2Words writes a count of kopecks as words into
 * a caller's buffer, and mDate2Words turns a day number and a layout number into a date, a month
 * or a weekday name. Most sum tests go through one helper that supplies the object and a roomy
 * buffer, while the test of cutting brings its own small one. Expected texts are compared byte by
 * byte with CP1251 output, so the literals here must be compiled to that code page. The
 * command-line tool is run as well, and its output is the same text plus a newline.
 */
#include "common/tcio.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The result code is dropped and only the text is returned. The buffer is not cleared first, so
// mSum2Words has to terminate it even for a sum it refuses.
std::string words(int64_t kopecks) {
    tq::tcIO io;
    char out[512];
    io.mSum2Words(kopecks, out, sizeof out);
    return out;
}

} // namespace

TEST(SumInWords, AcrossTheFormsOfEveryGroup) {
    // The noun follows the last digits of its group: 1 gives "рубль", 2 to 4 "рубля", the rest and
    // 11 to 14 "рублей". Thousands are feminine ("Одна тысяча", "Две тысячи"), and a group of
    // zeros is left out: 200100000000 kopecks are 2001000000 roubles, with no thousands named.
    // Kopecks stay as two digits but still choose their noun, so 1211 ends in "11 копеек" and 1221
    // in "21 копейка".
    struct Case {
        int64_t kopecks;
        const char* text;
    } cases[] = {
        {100, "Один рубль 00 копеек"},
        {200, "Два рубля 00 копеек"},
        {300, "Три рубля 00 копеек"},
        {400, "Четыре рубля 00 копеек"},
        {500, "Пять рублей 00 копеек"},
        {1000, "Десять рублей 00 копеек"},
        {1100, "Одиннадцать рублей 00 копеек"},
        {1200, "Двенадцать рублей 00 копеек"},
        {1500, "Пятнадцать рублей 00 копеек"},
        {1900, "Девятнадцать рублей 00 копеек"},
        {2100, "Двадцать один рубль 00 копеек"},
        {2200, "Двадцать два рубля 00 копеек"},
        {11100, "Сто одиннадцать рублей 00 копеек"},
        {100000, "Одна тысяча рублей 00 копеек"},
        {200000, "Две тысячи рублей 00 копеек"},
        {500000, "Пять тысяч рублей 00 копеек"},
        {1100000, "Одиннадцать тысяч рублей 00 копеек"},
        {2100000, "Двадцать одна тысяча рублей 00 копеек"},
        {100000000, "Один миллион рублей 00 копеек"},
        {200000000, "Два миллиона рублей 00 копеек"},
        {500000000, "Пять миллионов рублей 00 копеек"},
        {100000000000, "Один миллиард рублей 00 копеек"},
        {200100000000, "Два миллиарда один миллион рублей 00 копеек"},
        {123456, "Одна тысяча двести тридцать четыре рубля 56 копеек"},
        {1201, "Двенадцать рублей 01 копейка"},
        {1202, "Двенадцать рублей 02 копейки"},
        {1205, "Двенадцать рублей 05 копеек"},
        {1211, "Двенадцать рублей 11 копеек"},
        {1221, "Двенадцать рублей 21 копейка"},
        {1224, "Двенадцать рублей 24 копейки"},
        {1250, "Двенадцать рублей 50 копеек"},
        {50, "00 рублей 50 копеек"},
        {0, "00 рублей 00 копеек"},
        {99999999999999, "Девятьсот девяносто девять миллиардов девятьсот девяносто девять "
                         "миллионов девятьсот девяносто девять тысяч девятьсот девяносто "
                         "девять рублей 99 копеек"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words(c.kopecks), c.text)
            << c.kopecks << ": " << tq::cp1251ToUtf8(words(c.kopecks));
}

TEST(SumInWords, TooLargeOrNegativeGivesAnEmptyTextAndABeep) {
    tq::test::ScriptedUi ui;
    // This is one kopeck more than 99999999999999, the largest sum in the table above.
    EXPECT_EQ(words(100000000000000), ""); // 13 rouble digits
    EXPECT_EQ(words(-100), "");
    EXPECT_EQ(ui.beeps, 2);
}

TEST(SumInWords, CutToTheCallersCapacity) {
    tq::tcIO io;
    char out[11];
    // Filling the buffer with a visible letter rules out a zero byte that happened to be there
    // already: the end of the text must have been written by the call.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(io.mSum2Words(123456, out, sizeof out), 0);
    // Eleven bytes hold ten characters and the terminator, so the text stops inside "тысяча".
    // Cutting is not a failure: the call still returns 0.
    EXPECT_EQ(std::string(out), "Одна тысяч");
}

TEST(SumInWords, TheToolWritesCp1251) {
    // The argument is a count of kopecks, so 2100 is 21 roubles; a number with a decimal point is
    // refused below.
    auto r = tq::test::tqtool({"words", "2100"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, std::string("Двадцать один рубль 00 копеек") + "\n");
    EXPECT_NE(tq::test::tqtool({"words", "12.50"}).exitCode, 0);
}

TEST(DateInWords, EveryLayout) {
    tq::tcIO io;
    int32_t d = tq::dateFromYmd(2019, 1, 5);
    // The index is the layout number. The blanks at the ends and the double ones inside are part
    // of the layouts and are compared too. Entry 2 is only a placeholder, because that layout
    // takes a month number instead of a date.
    const char* expected[] = {"Суббота",
                              "январь",
                              "",
                              "05 января 2019 г.",
                              " января ",
                              "\"05\" января 2019 года",
                              "\"05\" января 2019 г.",
                              "январь  2019 г.",
                              "05 января 2019 года",
                              " января   2019 г."};
    for (int layout = 0; layout <= 9; ++layout) {
        if (layout == 2)
            continue;
        EXPECT_EQ(io.mDate2Words(d, layout), expected[layout]) << layout;
    }
    EXPECT_EQ(io.mDate2Words(d, 10), "");
    EXPECT_EQ(io.mDate2Words(d, -1), "");
    // Day number 0 stands for no date and gives an empty text in each layout from 0 to 10, layout
    // 2 included.
    for (int layout = 0; layout <= 10; ++layout)
        EXPECT_EQ(io.mDate2Words(0, layout), "") << layout;
    // The first day: a Thursday.
    EXPECT_EQ(io.mDate2Words(4, 0), "Четверг");
    EXPECT_EQ(io.mDate2Words(tq::dateFromYmd(2024, 12, 31), 8), "31 декабря 2024 года");
}

// The windows' weekday names come from layout 0: each day of the calendar's range named as the
// standard library's calendar counts the week; no date and a day number below 4 name none.
TEST(DateInWords, WeekdayNamesAgreeWithTheStandardCalendar) {
    using namespace std::chrono;
    // Sunday comes first because c_encoding counts from 0 for Sunday to 6 for Saturday.
    const char* names[] = {"Воскресенье", "Понедельник", "Вторник", "Среда",
                           "Четверг",     "Пятница",     "Суббота"};
    tq::tcIO io;
    // Both years of a span are walked whole. The middle one takes in 29 February 2024.
    const int spans[][2] = {{1801, 1802}, {2023, 2025}, {9998, 9999}};
    for (const auto& span : spans) {
        for (int32_t d = tq::dateFromYmd(span[0], 1, 1); d <= tq::dateFromYmd(span[1], 12, 31);
             ++d) {
            const tq::Ymd y = tq::ymdFromDate(d);
            const weekday w{sys_days{year{y.year} / y.month / y.day}};
            // Stops at the first wrong day, as one shift of the week would otherwise report every
            // day after it.
            ASSERT_EQ(io.mDate2Words(d, 0), names[w.c_encoding()]) << d;
        }
    }
    EXPECT_EQ(io.mDate2Words(tq::dateFromYmd(2024, 2, 29), 0), "Четверг");
    for (int32_t none : {0, -1, -7, 3})
        EXPECT_EQ(io.mDate2Words(none, 0), "") << none;
}

TEST(DateInWords, MonthNumberLayout) {
    tq::tcIO io;
    const char* months[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                            "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    // Layout 2 reads its first argument as a month from 1 to 12, so the name for m is at index m -
    // 1; 0 and 13 give an empty text.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(io.mDate2Words(m, 2), months[m - 1]);
    EXPECT_EQ(io.mDate2Words(13, 2), "");
    EXPECT_EQ(io.mDate2Words(0, 2), "");

    // The tool takes the day number and then the layout, and must give the text that layout 3 has
    // in the direct calls above.
    auto r = tq::test::tqtool({"date-words", std::to_string(tq::dateFromYmd(2019, 1, 5)), "3"});
    EXPECT_EQ(r.out, std::string("05 января 2019 г.") + "\n");
}
