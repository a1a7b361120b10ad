// Text conversions of tcIO: code pages, case, transliterations, blanks, Base64, hexadecimal,
// bit arrays, UUIDs and universal time. Base64 and hexadecimal go round trips through the
// coreutils and xxd tools.
#include "common/tcio.h"

#include "platform/fixed_clock.h"
#include "platform/uuid.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

using tq::tcIO;
using tq::test::randomBytes;
using tq::test::utf8;
using tq::test::withoutSpace;

// Runs an in-place method on a buffer of `capacity` bytes holding `s`.
template <class F> std::string inPlace(F f, const std::string& s, std::size_t capacity = 256) {
    std::vector<char> buf(capacity, 'X');
    std::memcpy(buf.data(), s.c_str(), std::min(s.size() + 1, capacity));
    f(buf.data(), capacity);
    EXPECT_LT(strnlen(buf.data(), capacity), capacity);
    return buf.data();
}

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ---- Code pages and case ------------------------------------------------------------------

TEST(TcioText, CodePagesConvertInPlaceBothWays) {
    tcIO io;
    const std::string ansi = "Привет, мир! Ёё №5";
    const std::string u = utf8(u8"Привет, мир! Ёё №5");
    auto toUtf8 = [&](char* s, std::size_t c) { return io.mAnsi2Utf8(s, c); };
    auto toAnsi = [&](char* s, std::size_t c) { return io.mUtf82Ansi(s, c); };
    EXPECT_EQ(inPlace(toUtf8, ansi), u);
    EXPECT_EQ(inPlace(toAnsi, u), ansi);
    EXPECT_EQ(inPlace(toAnsi, ""), "");
    // Characters CP1251 lacks and broken UTF-8 become '?'.
    EXPECT_EQ(inPlace(toAnsi, utf8(u8"a\u4E2Db") + "\xD0"), "a?b?");
    // The OEM page of the DOS world.
    auto to866 = [&](char* s, std::size_t c) { return io.mConvertCodePage(s, c, 1251, 866); };
    EXPECT_EQ(inPlace(to866, "АПРяё"), "\x80\x8F\x90\xEF\xF1");
    auto acpToOem = [&](char* s, std::size_t c) { return io.mConvertCodePage(s, c, 0, 1); };
    EXPECT_EQ(inPlace(acpToOem, "АПРяё"), "\x80\x8F\x90\xEF\xF1");
}

TEST(TcioText, Utf8OutputIsCutAtWholeCharacters) {
    tcIO io;
    auto toUtf8 = [&](char* s, std::size_t c) { return io.mAnsi2Utf8(s, c); };
    // "Привет" takes 12 bytes in UTF-8; 7 bytes of room hold three letters, not three and a half.
    EXPECT_EQ(inPlace(toUtf8, "Привет", 8), utf8(u8"При"));
    EXPECT_EQ(inPlace(toUtf8, "abcdef", 4), "abc");
    // A buffer that lost its NUL is read only within its capacity.
    std::vector<char> buf(4, 'a');
    EXPECT_EQ(io.mAnsi2Utf8(buf.data(), buf.size()), 0);
    EXPECT_STREQ(buf.data(), "aaa");
}

TEST(TcioText, UnknownCodePageEmptiesTheStringAndSaysSo) {
    tcIO io;
    tq::test::ScriptedUi ui;
    ui.on("", "кодовая страница 1252 не поддерживается.||Подробности: MultiByteToWideChar returns 87",
          tq::BtnOk, 1);
    char s[16] = "текст";
    EXPECT_EQ(io.mConvertCodePage(s, sizeof s, 1252, 65001), -1);
    EXPECT_STREQ(s, "");
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

TEST(TcioText, UpperRusTakesRussianAndLatinLetters) {
    tcIO io;
    auto up = [&](char* s, std::size_t c) { return io.mUpperRus(s, c); };
    const std::pair<std::string, std::string> cases[] = {
        {"ёлка", "ЁЛКА"},
        {"abc", "ABC"},
        {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {"Счёт №12, z-Я", "СЧЁТ №12, Z-Я"},
    };
    for (const auto& [in, want] : cases)
        EXPECT_EQ(inPlace(up, in), want) << in;
}

// ---- Transliteration ----------------------------------------------------------------------

TEST(TcioText, ReadableTransliteration) {
    tcIO io;
    const std::pair<std::string, std::string> cases[] = {
        {"Жук", "ZHuk"},
        {"ёж", "jozh"},
        {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "ABVGDEJoZHZIJKLMNOPRSTUFHTsChShTshJYJEJuJa"},
        {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "abvgdejozhzijklmnoprstufhtschshtshjyjejuja"},
        {"Счёт № 5 (USD)", "Schjot № 5 (USD)"},
    };
    char out[128];
    for (const auto& [in, want] : cases) {
        EXPECT_EQ(io.mTranslit(in, out, sizeof out), 0);
        EXPECT_EQ(std::string(out), want) << in;
    }
    EXPECT_EQ(io.mTranslit("Щука", out, 4), 0);
    EXPECT_STREQ(out, "Tsh");
}

TEST(TcioText, Rur6Transliteration) {
    tcIO io;
    const std::pair<std::string, std::string> cases[] = {
        {"Счет ABC 10%", "ScET 'ABC' 10p"},
        // Both cases of a letter give the same output.
        {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "ABVGDEoJZIiKLMNOPRSTUFHCcQqxYXeua"},
        {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "ABVGDEoJZIiKLMNOPRSTUFHCcQqxYXeua"},
        {"№'\\/%&\"", "nj--pd "},
        {"+,-.:()? 0123456789\r\n", "+,-.:()? 0123456789\r\n"},
        {"@#_;*", ""},
        {"Mr", "'Mr'"},
        // The piece after a run gets its apostrophe even when the character is dropped.
        {"AB@1", "'AB'1"},
        {"A@B", "'A''B'"},
        {"ИНН7701", "INN7701"},
    };
    char out[128];
    for (const auto& [in, want] : cases) {
        EXPECT_EQ(io.mTranslitRUR6(in, out, sizeof out), static_cast<int>(want.size())) << in;
        EXPECT_EQ(std::string(out), want) << in;
    }
}

TEST(TcioText, Rur6CutClosesTheOpenLatinRun) {
    tcIO io;
    struct Case {
        std::string in;
        std::size_t capacity;
        std::string want;
    };
    const Case cases[] = {
        {"ABCDEF", 5, "'AB'"},        // "'ABC" cut: its last letter gives way to the closer
        {"ABCDEF", 3, ""},            // "'A" would become an empty run
        {"ABCDEF", 2, ""},            // a lone opener is dropped
        {"Оплата USD", 9, "OPLATA "}, // "OPLATA '": the lone opener goes
        {"Оплата USD", 11, "OPLATA 'U'"},
        {"ABC", 6, "'ABC'"},
    };
    char out[32];
    for (const Case& c : cases) {
        int n = io.mTranslitRUR6(c.in, out, c.capacity);
        std::string got(out);
        EXPECT_EQ(got, c.want) << c.in << " / " << c.capacity;
        EXPECT_EQ(n, static_cast<int>(got.size()));
        EXPECT_LT(got.size(), c.capacity);
        EXPECT_EQ(std::count(got.begin(), got.end(), '\'') % 2, 0) << got;
    }
}

// ---- Blanks, quotes, counting -------------------------------------------------------------

TEST(TcioText, BlanksAndQuotes) {
    tcIO io;
    auto squeeze = [&](char* s, std::size_t c) { return io.mSqueezeSpaces(s, c); };
    auto del = [&](char* s, std::size_t c) { return io.mDelSpaces(s, c); };
    auto a2q = [&](char* s, std::size_t c) { return io.mApos2Quote(s, c); };
    auto q2a = [&](char* s, std::size_t c) { return io.mQuote2Apos(s, c); };
    EXPECT_EQ(inPlace(squeeze, "   а    б  "), "а б");
    EXPECT_EQ(inPlace(del, "   а    б  "), "аб");
    EXPECT_EQ(inPlace(squeeze, "ООО  \"Банк\"   Ромашка"), "ООО \"Банк\" Ромашка");
    EXPECT_EQ(inPlace(squeeze, "    "), "");
    EXPECT_EQ(inPlace(del, ""), "");
    EXPECT_EQ(inPlace(a2q, "'a' \"b\""), "\"a\" \"b\"");
    EXPECT_EQ(inPlace(q2a, "'a' \"b\""), "'a' 'b'");
    EXPECT_EQ(io.mCountChar("a;b;;c", ';'), 3);
    EXPECT_EQ(io.mCountChar("", ';'), 0);
}

// ---- Base64 -------------------------------------------------------------------------------

std::string encode(tcIO& io, const std::string& data) {
    std::vector<char> out(data.size() / 3 * 4 + 8);
    int n = io.mEncodeBase64(data.data(), data.size(), out.data(), out.size());
    EXPECT_EQ(n, static_cast<int>(std::strlen(out.data())));
    return out.data();
}

std::string decodeBin(tcIO& io, const std::string& text) {
    std::vector<char> out(text.size() / 4 * 3 + 1);
    int n = io.mBase64DecodeBin(text, out.data(), out.size());
    return std::string(out.data(), n);
}

TEST(TcioText, Base64KnownTexts) {
    tcIO io;
    tq::test::ScriptedUi ui;
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {"a", "YQ=="},
        {"", ""},
        {std::string("\0\xFF\xFE", 3), "AP/+"},
        {"Банк", "weDt6g=="},
    };
    for (const auto& [data, text] : cases) {
        EXPECT_EQ(encode(io, data), text);
        EXPECT_EQ(io.mEncodeBase64(data), text); // the whole-text form
        EXPECT_EQ(decodeBin(io, text), data);
    }
    // The status window shows the input length once.
    ASSERT_GE(ui.statusLog.size(), 2u);
    EXPECT_EQ(ui.statusLog[0], "open: mEncodeBase64");
    EXPECT_EQ(ui.statusLog[1], "text1: 3");
    // The whole-text form opens the same window, and folds into CR LF lines when asked.
    ui.statusLog.clear();
    EXPECT_EQ(io.mEncodeBase64("abcdefg", 4), "YWJj\r\nZGVm\r\nZw==\r\n");
    ASSERT_GE(ui.statusLog.size(), 2u);
    EXPECT_EQ(ui.statusLog[0], "open: mEncodeBase64");
    EXPECT_EQ(ui.statusLog[1], "text1: 7");
}

TEST(TcioText, Base64DecodeAndDecodeBinDifferOnlyInPaddingBytes) {
    tcIO io;
    char out[8];
    std::memset(out, 'X', sizeof out);
    EXPECT_EQ(io.mBase64Decode("YWI=", out, sizeof out), 2);
    EXPECT_EQ(std::string(out, 4), std::string("ab\0\0", 4));
    // "YR==": the second byte decodes to 0x10 although the padding drops it.
    EXPECT_EQ(io.mBase64Decode("YR==", out, sizeof out), 1);
    EXPECT_EQ(std::string(out, 3), std::string("a\0\0", 3));
    EXPECT_EQ(io.mBase64DecodeBin("YR==", out, sizeof out), 1);
    EXPECT_EQ(std::string(out, 4), std::string("a\x10\0\0", 4));
    // Characters outside the alphabet count as 0, never an error.
    EXPECT_EQ(io.mBase64Decode("YW*j", out, sizeof out), 3);
    EXPECT_EQ(std::string(out, 3), "a`#");
}

TEST(TcioText, Base64WholeGroupsOnlyAndCutsThatFit) {
    tcIO io;
    char out[17]; // one byte past the largest capacity, to see that nothing lands there
    struct Case {
        std::string text;
        std::size_t capacity;
        bool bin;
        std::string want;
    };
    const Case cases[] = {
        {"YWJjZA", 16, false, "abc"},  // the part group is not read
        {"YWI=\r\n", 16, false, "ab"}, // nor a trailing line break
        {"YW", 16, false, ""},
        {"YWJjYWJj", 4, false, "abc"}, // room for one group and its NUL
        {"YWJjYWJj", 3, true, "abc"},  // binary data needs no NUL
        {"YWJjYWJj", 3, false, ""},
        {"YWI=", 3, false, "ab"}, // the data and its NUL fit, the padding need not
        {"YWI=", 2, true, "ab"},
    };
    for (const Case& c : cases) {
        std::memset(out, 'X', sizeof out);
        int n = c.bin ? io.mBase64DecodeBin(c.text, out, c.capacity)
                      : io.mBase64Decode(c.text, out, c.capacity);
        EXPECT_EQ(std::string(out, std::max(n, 0)), c.want) << c.text << " / " << c.capacity;
        if (!c.bin) {
            EXPECT_EQ(out[n], 0);
        }
        EXPECT_EQ(out[c.capacity], 'X'); // nothing past the capacity
    }
    // The encoder writes whole groups that fit with their NUL.
    char enc[9];
    std::memset(enc, 'X', sizeof enc);
    EXPECT_EQ(io.mEncodeBase64("abcabcabc", 9, enc, 8), 4);
    EXPECT_STREQ(enc, "YWJj");
    EXPECT_EQ(io.mEncodeBase64("abcabcabc", 9, enc, 9), 8);
    EXPECT_STREQ(enc, "YWJjYWJj");
}

TEST(TcioText, Base64RoundTripsWithCoreutils) {
    tcIO io;
    for (std::size_t n : {1u, 2u, 3u, 4u, 5u, 57u, 58u, 1000u, 65537u}) {
        const std::string data = randomBytes(n, static_cast<unsigned>(n));
        auto ref = tq::test::run({"base64", "-w0"}, data);
        ASSERT_EQ(ref.exitCode, 0);
        EXPECT_EQ(encode(io, data), ref.out) << n;
        EXPECT_EQ(decodeBin(io, ref.out), data) << n;
        auto back = tq::test::run({"base64", "-d"}, encode(io, data));
        EXPECT_EQ(back.out, data) << n;
    }
}

TEST(TcioText, Base64LinesDecodeCrLfTexts) {
    tcIO io;
    const std::string data = randomBytes(5000, 7);
    // Lines of 76 characters as mail writes them, and lines longer than 127 characters.
    for (const char* width : {"76", "200", "4"}) {
        auto ref = tq::test::run({"base64", "-w", width}, data);
        ASSERT_EQ(ref.exitCode, 0);
        std::string text;
        for (char c : ref.out)
            text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        text += "\r\n\r\n";
        std::vector<char> out(data.size() + 16, 'X');
        int n = io.mBase64DecodeLines(text, out.data(), out.size());
        ASSERT_EQ(n, static_cast<int>(data.size())) << width;
        EXPECT_EQ(std::string(out.data(), n), data) << width;
        EXPECT_EQ(out[n], 0);
    }
    // Padding inside the text: every line is its own Base64 text.
    char out[16];
    EXPECT_EQ(io.mBase64DecodeLines("YQ==\r\nYWI=\r\n\r\nYWJj", out, sizeof out), 6);
    EXPECT_EQ(std::string(out, 7), std::string("aababc\0", 7));
    // A full buffer stops the decoding inside it.
    char small[8];
    std::memset(small, 'X', sizeof small);
    EXPECT_EQ(io.mBase64DecodeLines("YWJj\r\nYWJj\r\nYWJj", small, 7), 6);
    EXPECT_EQ(small[6], 0);
    EXPECT_EQ(small[7], 'X');
}

// ---- Hexadecimal --------------------------------------------------------------------------

std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b)
        s += static_cast<char>(v);
    return s;
}

std::string seq(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>(i);
    return s;
}

TEST(TcioText, Bin2HexLayouts) {
    tcIO io;
    struct Case {
        std::string data;
        int layout, direction;
        std::string want;
    };
    const Case cases[] = {
        {bytes({1, 2, 3}), 5, 1, "01:02:03:"},
        {bytes({1, 2, 3}), 0, 0, "030201"},
        {bytes({1, 2, 3}), 1, 1, "01 02 03"},
        {bytes({0xAB, 0xCD, 0xEF}), 2, 1, "ABCD EF"},
        {bytes({0xAB, 0xCD, 0xEF, 0x10}), 2, 0, "10EF CDAB"},
        {seq(20), 3, 1, "0001 0203 0405 0607 0809 0A0B 0C0D 0E0F\r\n1011 1213"},
        {seq(20), 4, 1, "01:00 01 02 03 04 05 06 07 - 08 09 0A 0B 0C 0D 0E 0F\r\n02:10 11 12 13"},
        {seq(8), 4, 1, "01:00 01 02 03 04 05 06 07 -"},
        {bytes({1, 2, 3}), 1, 2, ""},
        {"", 1, 1, ""},
    };
    char out[256];
    for (const Case& c : cases) {
        EXPECT_EQ(io.mBin2Hex(c.data.data(), c.data.size(), out, sizeof out, c.layout, c.direction),
                  0);
        EXPECT_EQ(std::string(out), c.want) << c.layout << "/" << c.direction;
    }
}

TEST(TcioText, Bin2HexStopsAtWholeBytesWithinItsWorkArea) {
    tcIO io;
    const std::string data = randomBytes(3000, 3);
    std::vector<char> out(10000);
    io.mBin2Hex(data.data(), data.size(), out.data(), out.size(), 0, 1);
    EXPECT_EQ(std::strlen(out.data()), 4046u); // 2023 bytes: 4,047 characters at most
    io.mBin2Hex(data.data(), data.size(), out.data(), 6, 1, 1);
    EXPECT_EQ(std::strlen(out.data()), 5u); // "XX XX": the second byte without its blank
    io.mBin2Hex(data.data(), data.size(), out.data(), 5, 1, 1);
    EXPECT_EQ(std::strlen(out.data()), 2u);
}

TEST(TcioText, HexRoundTripsWithXxdAndOd) {
    tcIO io;
    for (std::size_t n : {1u, 15u, 16u, 17u, 1000u}) {
        const std::string data = randomBytes(n, static_cast<unsigned>(n) + 100);
        std::vector<char> text(4048);
        io.mBin2Hex(data.data(), data.size(), text.data(), text.size(), 0, 1);
        auto xxd = tq::test::run({"xxd", "-p"}, data);
        ASSERT_EQ(xxd.exitCode, 0);
        EXPECT_EQ(lower(text.data()), withoutSpace(xxd.out)) << n;

        io.mBin2Hex(data.data(), data.size(), text.data(), text.size(), 1, 1);
        auto od = tq::test::run({"od", "-An", "-tx1", "-v"}, data);
        ASSERT_EQ(od.exitCode, 0);
        EXPECT_EQ(lower(withoutSpace(text.data())), withoutSpace(od.out)) << n;

        std::string back(n + 4, 'X');
        EXPECT_EQ(io.mHexToBin(withoutSpace(xxd.out), back.data(), back.size(), 1),
                  static_cast<int>(n));
        EXPECT_EQ(back.substr(0, n), data) << n;
        auto rev = tq::test::run({"xxd", "-r", "-p"}, text.data());
        EXPECT_EQ(rev.out, data) << n;
    }
}

TEST(TcioText, HexToBinDirectionsAndPadding) {
    tcIO io;
    struct Case {
        std::string text;
        int direction;
        std::string want;
    };
    const Case cases[] = {
        {"abc", 1, bytes({0x0A, 0xBC})},
        {"abc   ", 1, bytes({0x0A, 0xBC})},
        {"1234", 0, bytes({0x34, 0x12})},
        {"1234", 1, bytes({0x12, 0x34})},
        {"123", 0, bytes({0x23, 0x01})},
        {"1234", 7, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        std::string out(8, 'X');
        int n = io.mHexToBin(c.text, out.data(), out.size(), c.direction);
        EXPECT_EQ(out.substr(0, n), c.want) << c.text << "/" << c.direction;
        EXPECT_EQ(out.substr(n), std::string(8 - n, '\0')); // the whole buffer is cleared
    }
    // Bytes beyond the stated size are not written.
    char two[3] = {'X', 'X', 'X'};
    EXPECT_EQ(io.mHexToBin("11223344", two, 2, 1), 2);
    EXPECT_EQ(std::string(two, 3), "\x11\x22X");
}

TEST(TcioText, HexToBinReportsEachBadCharacterAndGoesOn) {
    tcIO io;
    tq::test::ScriptedUi ui;
    ui.on("Неверный символ в тексте", "Символ \"G\" на позиции 3 не распознан", tq::BtnOk, 1);
    ui.on("Неверная шестнадцатеричная запись",
          "Символ \"G\" не является шестнадцатеричной цифрой и пропущен.||Подробности: "
          "mHexToBin|Out of range G",
          tq::BtnOk, 1);
    std::string out(4, 'X');
    EXPECT_EQ(io.mHexToBin("12g4", out.data(), out.size(), 1), 2);
    EXPECT_EQ(out.substr(0, 2), bytes({0x12, 0x40}));
    EXPECT_EQ(io.mHexToBin("12g4", out.data(), out.size(), 0), 2);
    EXPECT_EQ(out.substr(0, 2), bytes({0x24, 0x01}));
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

// ---- Bits ---------------------------------------------------------------------------------

TEST(TcioText, BitArrays) {
    tcIO io;
    int32_t bits[40];
    std::fill(std::begin(bits), std::end(bits), 7);
    EXPECT_EQ(io.mLong2Bits(5, 4, bits), 0);
    EXPECT_EQ(std::vector<int32_t>(bits, bits + 5), (std::vector<int32_t>{1, 0, 1, 0, 7}));
    int32_t v = 0;
    EXPECT_EQ(io.mBits2Long(v, 4, bits), 0);
    EXPECT_EQ(v, 5);

    io.mLong2Bits(-1, 40, bits); // more elements than bits: the rest stay clear
    EXPECT_EQ(std::count(bits, bits + 32, 1), 32);
    EXPECT_EQ(std::count(bits + 32, bits + 40, 0), 8);
    io.mBits2Long(v, 40, bits);
    EXPECT_EQ(v, -1);
    io.mLong2Bits(0x40000001, 31, bits);
    io.mBits2Long(v, 31, bits);
    EXPECT_EQ(v, 0x40000001);
}

// ---- UUIDs and time -----------------------------------------------------------------------

TEST(TcioText, NewGuidTexts) {
    tcIO io;
    char hex[40], text[40], other[40];
    ASSERT_EQ(io.mNewGUIDHex(hex, sizeof hex), 1);
    ASSERT_EQ(std::strlen(hex), 32u);
    for (char c : std::string(hex))
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << hex;
    // The bytes come last to first: the version of a random UUID (4) lands at digit 17,
    // its variant (8, 9, A or B) at digit 15.
    EXPECT_EQ(hex[16], '4') << hex;
    EXPECT_NE(std::string("89AB").find(hex[14]), std::string::npos) << hex;

    ASSERT_EQ(io.mNewGUIDText(text, sizeof text), 1);
    ASSERT_EQ(std::strlen(text), 36u);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(text[i] == '-', i == 8 || i == 13 || i == 18 || i == 23) << text;
    ASSERT_EQ(io.mNewGUIDText(other, sizeof other), 1);
    EXPECT_STRNE(text, other);
}

TEST(TcioText, NewGuidLayoutAndFailure) {
    tcIO io;
    char out[40];
    auto fixed = [](uint8_t b[16]) {
        for (int i = 0; i < 16; ++i)
            b[i] = static_cast<uint8_t>(i * 0x11);
        return true;
    };
    auto failing = [](uint8_t[16]) { return false; };

    auto previous = tq::setUuidSource(fixed);
    EXPECT_EQ(io.mNewGUIDHex(out, sizeof out), 1);
    EXPECT_STREQ(out, "FFEEDDCCBBAA99887766554433221100");
    EXPECT_EQ(io.mNewGUIDText(out, sizeof out), 1);
    EXPECT_STREQ(out, "FFEEDDCC-BBAA-9988-7766-554433221100");

    tq::setUuidSource(failing);
    EXPECT_EQ(io.mNewGUIDHex(out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(io.mNewGUIDText(out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    tq::setUuidSource(previous);
}

TEST(TcioText, UtcTimeFromTheClock) {
    tcIO io;
    tq::FixedClock fixed(1700000000, 57); // 14 Nov 2023 22:13:20.57 UTC
    tq::setClock(&fixed);
    char out[32];
    EXPECT_EQ(io.mUtcDateTimeISO(out, sizeof out), 0);
    EXPECT_STREQ(out, "2023-11-14T22:13:20Z");
    int32_t t = 0;
    EXPECT_EQ(io.mUtcTimeNow(t), 0);
    EXPECT_EQ(t, tq::clockFromHms(22, 13, 20, 0));
    fixed.set(946684799); // 31 Dec 1999 23:59:59
    io.mUtcDateTimeISO(out, sizeof out);
    EXPECT_STREQ(out, "1999-12-31T23:59:59Z");
    tq::setClock(nullptr);
}

} // namespace
