// The small texts of numbers and the digit checks the writers and readers share.
#include "platform/codepage.h"
#include "platform/decimal.h"
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tq {
namespace {

TEST(NumberText, DigitChecks) {
    struct Case {
        std::string s;
        bool any;      // digitsOnly(s)
        bool exactly3; // digitsOnly(s, 3)
    } cases[] = {
        {"", false, false},    {"0", true, false},     {"123", true, true},
        {"1234", true, false}, {"12a", false, false},  {" 12", false, false},
        {"-12", false, false}, {"\xB9" "12", false, false}, // "№" of CP1251 is no digit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(digitsOnly(c.s), c.any) << c.s;
        EXPECT_EQ(digitsOnly(c.s, 3), c.exactly3) << c.s;
    }
    EXPECT_TRUE(digitsOnly("", 0));
}

TEST(NumberText, NumbersAsTheFieldsShowThem) {
    EXPECT_EQ(zeroPadded(5, 9), "000000005");
    EXPECT_EQ(zeroPadded(1234, 2), "1234"); // never cut
    EXPECT_EQ(zeroPadded(-5, 3), "-05");
    EXPECT_EQ(wholeOrBlank(0), "");
    EXPECT_EQ(wholeOrBlank(9000000000LL), "9000000000");
    // An amount of less than a rouble keeps its sign, as the BESP and packet lists show it.
    decimal<15, 2> sum;
    EXPECT_EQ(sum.textOrBlank(), "");
    sum.v = -5;
    EXPECT_EQ(sum.textOrBlank(), "-0.05");
    EXPECT_EQ(formatScaled(sum.v, 2), "-0.05");
}

// Names and keys of the exchange formats are lowered in Latin only: a Cyrillic capital stays.
TEST(NumberText, AsciiLowerLeavesCyrillicAlone) {
    EXPECT_EQ(asciiLower("MESSAGE.Xml"), "message.xml");
    EXPECT_EQ(asciiLower("ФАЙЛ_ABC.ARJ"), "ФАЙЛ_abc.arj");
    EXPECT_EQ(lower1251("ФАЙЛ"), "файл");
    EXPECT_EQ(asciiLower(""), "");
}

} // namespace
} // namespace tq
