// The text subcommands of the test-support tool against the system's tools: python3 zlib for
// CRC-32, coreutils base64, xxd and iconv.
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using tq::test::randomBytes;
using tq::test::run;
using tq::test::tqtool;
using tq::test::withoutSpace;

// Works on its own copy of the text, so the caller's string is untouched. The cast to unsigned
// char is needed because toupper is undefined for the negative values that bytes above 0x7F can
// have as plain char.
std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(TqtoolText, Crc32MatchesZlib) {
    tq::test::TempDir dir;
    // The last size is 5242880 / 2 + 7 = 2621447 bytes. It is odd, so reading in blocks of any
    // even size ends with a partly filled one.
    const std::pair<std::string, std::string> files[] = {
        {"empty", ""},
        {"digits", "123456789"},
        {"random", randomBytes(200000, 1)},
        {"read in pieces", randomBytes((5u << 20) / 2 + 7, 2)}};
    for (const auto& [name, data] : files) {
        auto path = (dir / name).string();
        tq::test::writeFile(path, data);
        // Prints two lines of eight upper-case digits: the CRC, then the same value with every bit
        // inverted, which takes back the inversion CRC-32 ends with. For "123456789" these are
        // CBF43926 and 340BC6D9.
        auto ref = run({"/usr/bin/python3", "-c",
                        "import sys, zlib; c = zlib.crc32(open(sys.argv[1], 'rb').read()); "
                        "print('%08X\\n%08X' % (c, c ^ 0xFFFFFFFF))",
                        path});
        ASSERT_EQ(ref.exitCode, 0) << ref.err;
        auto crc = tqtool({"crc32", path});
        auto raw = tqtool({"crc32", "--nofinalxor", path});
        ASSERT_EQ(crc.exitCode, 0) << crc.err;
        // The two outputs are joined and compared with both lines of the reference at once, so
        // each call must end its digits with a newline, as print does.
        EXPECT_EQ(crc.out + raw.out, ref.out) << name;
    }
    EXPECT_NE(tqtool({"crc32", (dir / "missing").string()}).exitCode, 0);
    // A missing argument has its own exit code, 2, while an unreadable file above only has to give
    // a nonzero one.
    EXPECT_EQ(tqtool({"crc32"}).exitCode, 2);
}

TEST(TqtoolText, Base64MatchesCoreutils) {
    // Sizes 1, 2 and 3 end in "==", "=" and no padding. The size 100000 is 3 * 33333 + 1, so it
    // ends in "==" after many whole groups.
    for (std::size_t n : {0u, 1u, 2u, 3u, 100000u}) {
        const std::string data = randomBytes(n, static_cast<unsigned>(n) + 5);
        auto ours = tqtool({"b64", "enc"}, data);
        auto ref = run({"base64", "-w0"}, data);
        ASSERT_EQ(ours.exitCode, 0) << ours.err;
        // With -w0 coreutils writes neither line breaks nor a final newline, so the tool's own
        // newline is added here. Empty input therefore encodes to a lone newline.
        EXPECT_EQ(ours.out, ref.out + "\n") << n;
        // Wrapped lines of coreutils decode as well.
        auto wrapped = run({"base64"}, data);
        auto back = tqtool({"b64", "dec"}, wrapped.out);
        ASSERT_EQ(back.exitCode, 0) << back.err;
        EXPECT_EQ(back.out, data) << n;
    }
}

TEST(TqtoolText, HexMatchesXxd) {
    for (std::size_t n : {0u, 1u, 2999u, 50001u}) {
        const std::string data = randomBytes(n, static_cast<unsigned>(n) + 9);
        auto ours = tqtool({"hex", "enc"}, data);
        auto ref = run({"xxd", "-p"}, data);
        ASSERT_EQ(ours.exitCode, 0) << ours.err;
        // xxd -p writes lower-case digits broken into lines, the tool upper-case digits on one
        // line. Removing white space and raising the case leaves just the digits to compare.
        EXPECT_EQ(ours.out, upper(withoutSpace(ref.out)) + "\n") << n;
        // The decoder gets xxd's text as it is, so it has to take lower-case digits and line
        // breaks.
        auto back = tqtool({"hex", "dec"}, ref.out);
        EXPECT_EQ(back.out, data) << n;
        auto xxdBack = run({"xxd", "-r", "-p"}, ours.out);
        EXPECT_EQ(xxdBack.out, data) << n;
    }
}

// Text that is not Base64 or hexadecimal is refused. Coreutils base64 refuses the same
// Base64 texts, except that it takes padded groups glued together, and decodes the valid
// ones the same way; white space is passed over here, as the encoder's wrapped lines need.
TEST(TqtoolText, DecodingRefusesWhatIsNotTheCode) {
    struct Case {
        const char* text;
        bool valid;
        bool asCoreutils;
    } base64[] = {
        {"Q===", false, true},      {"Q", false, true},    {"QQ=", false, true},
        {"QQ===", false, true},     {"QQ!=", false, true}, {"QQ==QQ==", false, false},
        {"QUJD\n", true, true},     {"QQ==", true, true},  {"QUI=", true, true},
        {"QUJD\nQUJD", true, true},
    };
    for (const auto& c : base64) {
        auto ours = tqtool({"b64", "dec"}, c.text);
        EXPECT_EQ(ours.exitCode == 0, c.valid) << c.text << " " << ours.out;
        // A refused text must leave the output empty, even where its first characters could have
        // been decoded, as the "QQ" of "QQ!=" could.
        if (!c.valid) {
            EXPECT_EQ(ours.out, "") << c.text;
        }
        if (!c.asCoreutils)
            continue;
        auto ref = run({"base64", "-d"}, c.text);
        EXPECT_EQ(ref.exitCode == 0, c.valid) << c.text << " (coreutils)";
        if (c.valid) {
            EXPECT_EQ(ours.out, ref.out) << c.text;
        }
    }
    // A megabyte of text that is not hexadecimal: refused with a few lines, not one per byte.
    auto bad = tqtool({"hex", "dec"}, std::string(1 << 20, 'z'));
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_EQ(bad.out, "");
    EXPECT_LT(bad.err.size(), 2000u) << bad.err.substr(0, 500);
    // Positions count from 1 and the character is given by its code: 0x7A is 'z'.
    EXPECT_NE(bad.err.find("character 1 (0x7A)"), std::string::npos) << bad.err.substr(0, 500);
    auto one = tqtool({"hex", "dec"}, "41 4G");
    EXPECT_NE(one.exitCode, 0);
    // White space is not counted in the position: in "41 4G" the G is the fifth character of the
    // text but the fourth without the blank.
    EXPECT_NE(one.err.find("character 4 (0x47)"), std::string::npos) << one.err;
    auto good = tqtool({"hex", "dec"}, "41 42\n43");
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.out, "ABC");
}

TEST(TqtoolText, CodePagesMatchIconv) {
    std::string all1251, all866;
    for (int b = 0; b < 256; ++b) {
        all866 += static_cast<char>(b);
        if (b != 0x98) // the byte CP1251 leaves undefined
            all1251 += static_cast<char>(b);
    }
    auto u1251 = run({"iconv", "-f", "CP1251", "-t", "UTF-8"}, all1251);
    auto u866 = run({"iconv", "-f", "CP866", "-t", "UTF-8"}, all866);
    ASSERT_EQ(u1251.exitCode, 0);
    ASSERT_EQ(u866.exitCode, 0);
    EXPECT_EQ(tqtool({"cp", "1251", "utf8"}, all1251).out, u1251.out);
    EXPECT_EQ(tqtool({"cp", "utf8", "1251"}, u1251.out).out, all1251);
    EXPECT_EQ(tqtool({"cp", "866", "utf8"}, all866).out, u866.out);
    EXPECT_EQ(tqtool({"cp", "utf8", "866"}, u866.out).out, all866);

    // Bytes A8, B8 and B9 are Ё, ё and №, and C0 to FF are the letters А to я. CP866 has them all,
    // so the way there and back loses nothing.
    std::string letters = "\xA8\xB8\xB9";
    for (int b = 0xC0; b <= 0xFF; ++b)
        letters += static_cast<char>(b);
    auto oem = run({"iconv", "-f", "CP1251", "-t", "CP866"}, letters);
    ASSERT_EQ(oem.exitCode, 0);
    EXPECT_EQ(tqtool({"cp", "1251", "866"}, letters).out, oem.out);
    EXPECT_EQ(tqtool({"cp", "866", "1251"}, oem.out).out, letters);

    // What the target page lacks becomes '?': box drawing of 866, CJK in UTF-8.
    EXPECT_EQ(tqtool({"cp", "866", "1251"}, "\xB0\xC4z").out, "??z");
    // The three bytes E4 B8 AD are one character and give one '?', not three. The literal is split
    // because "b" is a hexadecimal digit and would otherwise be read as part of the escape before
    // it.
    EXPECT_EQ(tqtool({"cp", "utf8", "1251"}, "a\xE4\xB8\xAD"
                                             "b")
                  .out,
              "a?b");
    EXPECT_EQ(tqtool({"cp", "1252", "utf8"}).exitCode, 2);
}

} // namespace
