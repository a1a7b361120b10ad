// Our code-page tables against the system's iconv: every byte of CP1251 and CP866, broken
// UTF-8 and UTF-16 surrogate pairs.
#include "platform/codepage.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using tq::test::utf8;

// The out member is filled whatever ok says, so a refused input can leave partial output there.
struct Iconv {
    bool ok;
    std::string out;
};

// With no file argument iconv reads standard input, which is how the bytes reach it. Callers name
// UTF-16LE with its byte order because plain UTF-16 may put a byte order mark first, and each
// character would then sit one place off.
Iconv iconv(const std::string& from, const std::string& to, const std::string& input) {
    auto r = tq::test::run({"iconv", "-f", from, "-t", to}, input);
    return {r.exitCode == 0, r.out};
}

// Joins two bytes into one unit, low byte first: 0x10 0x04 gives 0x0410. The bytes go through
// unsigned char because a signed 0xD0 would spread its sign into the high half.
std::u16string fromUtf16le(const std::string& b) {
    std::u16string s;
    // Testing i + 1 keeps the loop off an empty string and drops an odd last byte instead of
    // reading past it.
    for (std::size_t i = 0; i + 1 < b.size(); i += 2)
        s += static_cast<char16_t>(static_cast<unsigned char>(b[i]) |
                                   (static_cast<unsigned char>(b[i + 1]) << 8));
    return s;
}

// The reverse of fromUtf16le, needed because the tool's output is compared as raw bytes.
std::string toUtf16le(const std::u16string& s) {
    std::string b;
    for (char16_t c : s) {
        b += static_cast<char>(c & 0xFF);
        b += static_cast<char>(c >> 8);
    }
    return b;
}

// The bytes come in ascending order, NUL among them, so the result has to be handled by its
// length. The tests rely on that order to line up input and expected output.
std::string allBytes(std::initializer_list<int> except = {}) {
    std::string s;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b)
        if (std::find(except.begin(), except.end(), b) == except.end())
            s += static_cast<char>(b);
    return s;
}

// The character iconv gives for each byte of a page, byte by byte.
std::map<int, char16_t> pageTable(const std::string& page, const std::string& bytes) {
    Iconv r = iconv(page, "UTF-16LE", bytes);
    EXPECT_TRUE(r.ok) << page;
    std::u16string chars = fromUtf16le(r.out);
    // Pairing by index is right only if each byte gave exactly one UTF-16 unit. An ASSERT cannot
    // be used in a function that returns a value, so the loop below also stops at the shorter of
    // the two.
    EXPECT_EQ(chars.size(), bytes.size()) << page;
    std::map<int, char16_t> table;
    for (std::size_t i = 0; i < bytes.size() && i < chars.size(); ++i)
        table[static_cast<unsigned char>(bytes[i])] = chars[i];
    return table;
}

// The two tables are built once for the suite, which spares starting iconv for each test. They are
// shared, so tests must only read them.
class CodePages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // 0x98 is the one byte CP1251 leaves undefined.
        t1251 = new std::map<int, char16_t>(pageTable("CP1251", allBytes({0x98})));
        t866 = new std::map<int, char16_t>(pageTable("CP866", allBytes()));
    }
    static void TearDownTestSuite() {
        delete t1251;
        delete t866;
    }
    static std::map<int, char16_t>* t1251;
    static std::map<int, char16_t>* t866;
};
std::map<int, char16_t>* CodePages::t1251 = nullptr;
std::map<int, char16_t>* CodePages::t866 = nullptr;

TEST_F(CodePages, EveryByteOf1251AgreesWithIconv) {
    // 256 bytes less 0x98. A shorter table would let the loop below pass without having looked at
    // the lost bytes.
    ASSERT_EQ(t1251->size(), 255u);
    for (const auto& [b, c] : *t1251) {
        EXPECT_EQ(tq::cp1251ToUnicode(static_cast<unsigned char>(b)), c) << std::hex << b;
        EXPECT_EQ(tq::unicodeToCp1251(c), b) << std::hex << b;
    }
    const std::string bytes = allBytes({0x98});
    Iconv u8 = iconv("CP1251", "UTF-8", bytes);
    ASSERT_TRUE(u8.ok);
    // The single-character calls are checked above; from here whole strings are converted, NUL
    // included, in both directions.
    EXPECT_EQ(tq::cp1251ToUtf8(bytes), u8.out);
    EXPECT_EQ(tq::utf8ToCp1251(u8.out), bytes);
    Iconv u16 = iconv("CP1251", "UTF-16LE", bytes);
    EXPECT_EQ(toUtf16le(tq::cp1251ToUtf16(bytes)), u16.out);
    EXPECT_EQ(tq::utf16ToCp1251(fromUtf16le(u16.out)), bytes);
}

TEST_F(CodePages, TheUndefinedByte98StandsForItsC1Control) {
    // iconv refuses the byte; we keep it as U+0098 so that it survives a round trip.
    EXPECT_FALSE(iconv("CP1251", "UTF-16LE", "\x98").ok);
    EXPECT_EQ(tq::cp1251ToUnicode(0x98), u'\u0098');
    // The result is an int so that -1 can mean "no byte" while 0x98 stays an ordinary answer.
    EXPECT_EQ(tq::unicodeToCp1251(0x98), 0x98);
    // U+0098 takes two bytes in UTF-8, C2 98. The z also ends the hex escape: a letter from a to f
    // in its place would be read as part of it.
    EXPECT_EQ(tq::cp1251ToUtf8("a\x98z"), "a\xC2\x98z");
    EXPECT_EQ(tq::utf8ToCp1251("a\xC2\x98z"), "a\x98z");
    // The other C1 controls have no byte: 0x80..0x9F are letters and signs in CP1251.
    EXPECT_EQ(tq::unicodeToCp1251(0x80), -1);
    EXPECT_EQ(tq::utf8ToCp1251("\xC2\x80"), "?");
}

TEST_F(CodePages, EveryByteOf866AgreesWithIconv) {
    ASSERT_EQ(t866->size(), 256u);
    for (const auto& [b, c] : *t866) {
        EXPECT_EQ(tq::cp866ToUnicode(static_cast<unsigned char>(b)), c) << std::hex << b;
        EXPECT_EQ(tq::unicodeToCp866(c), b) << std::hex << b;
    }
    const std::string bytes = allBytes();
    Iconv u8 = iconv("CP866", "UTF-8", bytes);
    ASSERT_TRUE(u8.ok);
    EXPECT_EQ(tq::convertCodePage(bytes, tq::CodePage::Cp866, tq::CodePage::Utf8), u8.out);
    EXPECT_EQ(tq::convertCodePage(u8.out, tq::CodePage::Utf8, tq::CodePage::Cp866), bytes);
}

TEST_F(CodePages, Between866And1251CharactersTheOtherLacksBecomeQuestionMarks) {
    // Build the expected byte of each direction from iconv's two tables.
    std::map<char16_t, int> in1251, in866;
    for (const auto& [b, c] : *t1251)
        in1251[c] = b;
    for (const auto& [b, c] : *t866)
        in866[c] = b;
    std::string want1251, want866;
    // The map is walked in ascending byte order, the order allBytes() gives, so want1251 matches
    // the converted string place by place.
    for (const auto& [b, c] : *t866)
        want1251 += in1251.count(c) ? static_cast<char>(in1251[c]) : '?';
    const std::string src1251 = allBytes({0x98});
    for (char b : src1251) {
        // at() throws for a byte the table lacks; 0x98, the one such byte, was left out of src1251
        // too.
        char16_t c = t1251->at(static_cast<unsigned char>(b));
        want866 += in866.count(c) ? static_cast<char>(in866[c]) : '?';
    }
    EXPECT_EQ(tq::cp866ToCp1251(allBytes()), want1251);
    EXPECT_EQ(tq::cp1251ToCp866(src1251), want866);
    // Every Russian letter survives the trip out to 866 and back.
    std::string letters;
    // These 64 bytes are А to я. Ё and ё lie outside that run and are added by hand.
    for (int b = 0xC0; b <= 0xFF; ++b)
        letters += static_cast<char>(b);
    letters += "\xA8\xB8\xB9"; // Ё ё №
    EXPECT_EQ(tq::cp866ToCp1251(tq::cp1251ToCp866(letters)), letters);
    Iconv sys = iconv("CP1251", "CP866", letters);
    ASSERT_TRUE(sys.ok);
    EXPECT_EQ(tq::cp1251ToCp866(letters), sys.out);
}

// Each byte of a broken sequence gives its own '?': E2 84 before z gives two, not one for the
// whole cut character.
TEST(CodePageUtf8, InvalidSequencesBecomeQuestionMarks) {
    struct Case {
        const char* what;
        std::string in;
        std::string want1251;
    };
    const Case cases[] = {
        {"overlong slash", "a\xC0\xAFz", "a??z"},     {"overlong 3-byte", "\xE0\x80\xAF", "???"},
        {"surrogate", "\xED\xA0\x80", "???"},         {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"lead byte F5", "\xF5\x80\x80\x80", "????"}, {"lead byte FF", "\xFFz", "?z"},
        {"lone continuation", "\x80", "?"},           {"cut at the end", "ab\xD0", "ab?"},
        {"cut before ASCII", "\xD0z", "?z"},          {"cut 3-byte", "\xE2\x84z", "??z"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(tq::isValidUtf8(c.in)) << c.what;
        // The system's refusal shows that the input really is invalid, not merely disliked by our
        // decoder.
        EXPECT_FALSE(iconv("UTF-8", "UTF-16LE", c.in).ok) << c.what << ": iconv takes it";
        EXPECT_EQ(tq::utf8ToCp1251(c.in), c.want1251) << c.what;
    }
    // Valid text: one '?' per character CP1251 lacks, whatever its length.
    const std::string valid = utf8(u8"Дом №1 \u00E9\u4E2D\U0001F600 \u2116");
    EXPECT_TRUE(tq::isValidUtf8(valid));
    // The three characters between the spaces take 2, 3 and 4 bytes in UTF-8, yet each gives a
    // single '?'.
    EXPECT_EQ(tq::utf8ToCp1251(valid), "Дом №1 ??? №");
    // U+FFFD is a character in its own right, so a decoder that uses it to mark errors must still
    // accept it in the input.
    EXPECT_TRUE(tq::isValidUtf8(utf8(u8"\uFFFD")));
}

TEST(CodePageUtf16, SurrogatePairs) {
    // U+10000 and U+10FFFF are the first and last characters that need a pair.
    const std::string u8 = utf8(u8"a\U0001F600\U00010000\U0010FFFFб");
    Iconv sys = iconv("UTF-8", "UTF-16LE", u8);
    ASSERT_TRUE(sys.ok);
    const std::u16string u16 = tq::utf8ToUtf16(u8);
    EXPECT_EQ(toUtf16le(u16), sys.out);
    // 0x1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    EXPECT_EQ(u16.substr(1, 2), (std::u16string{0xD83D, 0xDE00}));
    EXPECT_EQ(tq::utf16ToUtf8(u16), u8);
    // A pair is one character CP1251 lacks: one '?', not two.
    EXPECT_EQ(tq::utf16ToCp1251(u16), "a???б");
    // Lone halves are not characters.
    const std::u16string lone{u'x', 0xD83D, u'y', 0xDE00, 0xDE00, 0xD83D};
    // The first D83D is followed by y, both DE00 have no high half before them, and the last D83D
    // ends the string, where no second half may be looked for.
    EXPECT_EQ(tq::utf16ToUtf8(lone), utf8(u8"x\uFFFDy\uFFFD\uFFFD\uFFFD"));
    EXPECT_EQ(tq::utf16ToCp1251(lone), "x?y???");
}

} // namespace
