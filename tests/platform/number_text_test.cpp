// The small texts of numbers and the digit checks the writers and readers share.
#include "platform/codepage.h"
#include "platform/decimal.h"
#include "platform/number_text.h"
#include "platform/one_of.h"
#include "platform/quoted.h"
#include "platform/text_parts.h"
#include "platform/text_trim.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

// Field labels and element names are raised in Latin only; the Cyrillic letters and ё stay, as
// upper1251 raises them.
TEST(NumberText, AsciiUpperLeavesCyrillicAlone) {
    struct Case {
        const char* in;
        const char* ascii;
        const char* cp1251;
    } cases[] = {
        {"GSession", "GSESSION", "GSESSION"},
        {"файл_abc.arj", "файл_ABC.ARJ", "ФАЙЛ_ABC.ARJ"},
        {"ёЁ", "ёЁ", "ЁЁ"},
        {"a-z{}`@[", "A-Z{}`@[", "A-Z{}`@["}, // only the 26 letters move
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asciiUpper(c.in), c.ascii) << c.in;
        EXPECT_EQ(upper1251(c.in), c.cp1251) << c.in;
    }
}

// A field left empty is blanks or nothing; a tab or a NUL is a character.
TEST(NumberText, AllBlanks) {
    struct Case {
        std::string_view s;
        bool blank;
    } cases[] = {
        {"", true},
        {"    ", true},
        {"  a ", false},
        {"\t", false},
        {std::string_view(" \0 ", 3), false},
        {"\xA0", false}, // CP1251's no-break space is no blank
    };
    for (const Case& c : cases)
        EXPECT_EQ(allBlanks(c.s), c.blank) << '"' << c.s << '"';
}

TEST(NumberText, OneOfAShortList) {
    EXPECT_TRUE(oneOf(104, {101, 103, 104}));
    EXPECT_FALSE(oneOf(102, {101, 103, 104}));
    EXPECT_FALSE(oneOf(0, std::initializer_list<int>{}));
    // Texts against the codes written at the call: by value, not by pointer, and whole.
    const std::string code = "RSTS";
    EXPECT_TRUE(oneOf(std::string_view(code), {"1", "RSTS"}));
    EXPECT_FALSE(oneOf(std::string_view("RST"), {"1", "RSTS"}));
    EXPECT_FALSE(oneOf(std::string_view("rsts"), {"1", "RSTS"}));
}

TEST(NumberText, InQuotesKeepsTheValueAsItStands) {
    EXPECT_EQ(inQuotes(""), "\"\"");
    EXPECT_EQ(inQuotes("0409301"), "\"0409301\"");
    EXPECT_EQ(inQuotes("a\"b"), "\"a\"b\""); // no escaping: the messages show the value as read
    EXPECT_EQ(inQuotes(std::string_view("a\0b", 3)), std::string("\"a\0b\"", 5));
}

// A field's value kept as a text of its own: trailing blanks go, or the blanks at either end;
// a tab is no blank. The first characters of a value, all of it when it is shorter.
TEST(NumberText, TrimmedAndCutValues) {
    struct Case {
        std::string_view s;
        const char* right;
        const char* both;
    } cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"  ИНН 7702 ", "  ИНН 7702", "ИНН 7702"},
        {"\ta\t ", "\ta\t", "\ta\t"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimmedRight(c.s), c.right) << c.s;
        EXPECT_EQ(trimmedBoth(c.s), c.both) << c.s;
    }
    EXPECT_EQ(leftChars("044525225", 4), "0445");
    EXPECT_EQ(leftChars("0445", 9), "0445");
    EXPECT_EQ(leftChars("0445", 0), "");
    EXPECT_EQ(leftChars("", 3), "");
}

// A piece taken by position is cut where the text ends and is empty from its end on, never an
// out-of-range read; an empty part is found in any text.
TEST(NumberText, MidCharsAndContainsText) {
    struct Case {
        std::string_view s;
        std::size_t from, n;
        const char* piece;
    } cases[] = {
        {"0445252250001", 4, 4, "2522"},
        {"0445252250001", 9, 8, "0001"},
        {"0445252250001", 2, std::string::npos, "45252250001"},
        {"0445", 4, 1, ""},
        {"0445", 99, 1, ""},
        {"", 0, 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(midChars(c.s, c.from, c.n), c.piece) << c.s << " " << c.from;
    EXPECT_TRUE(containsText("Дата получения транспортного файла", "транспортного"));
    EXPECT_FALSE(containsText("принят", "Не принято"));
    EXPECT_TRUE(containsText("", ""));
    // The extension after the last dot, Cyrillic letters in capitals too; none without a dot.
    EXPECT_EQ(upperExtension("zapros.rfm.xml"), "XML");
    EXPECT_EQ(upperExtension("отчет.пдф"), "ПДФ");
    EXPECT_EQ(upperExtension("name."), "");
    EXPECT_EQ(upperExtension("README"), "");
}

// A switch or a name's head is found whatever the case of its letters, Cyrillic ones too; the
// head must be there whole.
TEST(NumberText, StartsNoCase1251) {
    struct Case {
        const char* s;
        const char* head;
        bool starts;
    } cases[] = {
        {"/CONFIG=x.ini", "/config=", true}, {"Ёлка.txt", "ёЛ", true}, {"файл", "ФАЙЛЫ", false},
        {"", "", true},                      {"a", "", true},          {"ab", "b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startsNoCase1251(c.s, c.head), c.starts) << c.s << " " << c.head;
}

} // namespace
} // namespace tq
