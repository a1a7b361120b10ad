#include "platform/base64.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tq::Base64Rules;
using tq::decodeBase64;
using tq::encodeBase64;

// The three contracts the program's callers keep.
const Base64Rules kGroups{.skip = {}, .foreignAsZero = true, .pad = Base64Rules::Pad::Zero};
const Base64Rules kStopAtPad{.skip = {}, .foreignAsZero = false, .pad = Base64Rules::Pad::Stop};
const Base64Rules kStrict{
    .skip = std::string_view(" \r\n\t\0", 5), .foreignAsZero = false, .pad = Base64Rules::Pad::End};

std::string hex(std::string_view bytes) {
    static const char* d = "0123456789abcdef";
    std::string h;
    for (unsigned char c : bytes) {
        h += d[c >> 4];
        h += d[c & 15];
    }
    return h;
}

// Random data encoded by Python's base64 (one line per text, and once more folded into lines
// of 76 with CRLF as mail writes it) decodes to the same bytes under every contract; the
// folded text only where line ends are passed over.
TEST(Base64, DecodesWhatPythonEncodes) {
    if (!tq::test::haveProgram("python3"))
        GTEST_SKIP() << "python3 is not installed";
    std::mt19937 rng(27);
    std::vector<std::string> data{"", "A", "AB", "ABC", std::string("\0\xff\x80", 3)};
    for (int i = 0; i < 200; ++i) {
        std::string b(rng() % 120, '\0');
        for (char& c : b)
            c = static_cast<char>(rng() & 0xFF);
        data.push_back(b);
    }
    std::string input;
    for (const std::string& b : data)
        input += hex(b) + "\n";
    auto py = tq::test::run(
        {"python3", "-c",
         "import sys,base64\n"
         "for l in sys.stdin.read().split('\\n')[:-1]:\n"
         "    e=base64.b64encode(bytes.fromhex(l)).decode()\n"
         "    f=base64.encodebytes(bytes.fromhex(l)).decode().replace('\\n','\\r\\n')\n"
         "    print(e+' '+f.replace('\\r\\n','|'))\n"},
        input);
    ASSERT_EQ(py.exitCode, 0) << py.err;
    std::istringstream lines(py.out);
    std::string line;
    std::size_t k = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(k, data.size());
        const std::string encoded = line.substr(0, line.find(' '));
        std::string folded = line.substr(line.find(' ') + 1);
        for (std::size_t p; (p = folded.find('|')) != std::string::npos;)
            folded.replace(p, 1, "\r\n");
        SCOPED_TRACE(encoded);
        for (const Base64Rules* r : {&kStopAtPad, &kStrict}) {
            std::string out;
            EXPECT_TRUE(decodeBase64(encoded, out, *r));
            EXPECT_EQ(out, data[k]);
        }
        // Read as zero bits, the padding leaves one zero byte per "=".
        std::string out;
        EXPECT_TRUE(decodeBase64(encoded, out, kGroups));
        const std::size_t pads = encoded.size() - encoded.find_last_not_of('=') - 1;
        EXPECT_EQ(out.substr(0, data[k].size()), data[k]);
        EXPECT_EQ(out.size(), data[k].size() + (encoded.empty() ? 0 : pads));
        out.clear();
        EXPECT_TRUE(decodeBase64(folded, out, kStrict));
        EXPECT_EQ(out, data[k]);
        ++k;
    }
    EXPECT_EQ(k, data.size());
}

// What each contract makes of text that is not clean Base64 ("!" for a failure).
TEST(Base64, EachContractOnTextThatIsNotBase64) {
    struct Case {
        std::string in, groups, stop, strict;
    };
    const std::string fail = "!";
    const Case cases[] = {
        {"", "", "", ""},
        {"QUJD", "ABC", "ABC", "ABC"},
        {"QQ", "A", "A", "A"},                               // no padding: the part group's byte
        {"QUI=", std::string("AB\0", 3), "AB", "AB"},        // "=" as zero bits in groups
        {"QUJD=", "ABC", "ABC", "ABC"},                      // padding after whole groups
        {"QQ==QUJD", std::string("A\0\0ABC", 6), "A", fail}, // data after the padding
        {"=QUJD", "\x01\x05\x09", "", fail},                 // padding first
        {"QU*D", "A@\x03", fail, fail},                      // a character outside the alphabet
        {"QU\xc0"
         "D",
         "A@\x03", fail, fail},                             // a CP1251 letter
        {"QU JD", "A@\t", fail, "ABC"},                     // a blank
        {"QUJD\r\n", std::string("ABC\0", 4), fail, "ABC"}, // a line end
        {std::string("QUJD\0", 5), "ABC", fail, "ABC"},     // a NUL
        {"QUJD\x0b", "ABC", fail, fail},                    // a control character not skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        auto decode = [&](const Base64Rules& r) {
            std::string out;
            return decodeBase64(c.in, out, r) ? out : fail;
        };
        EXPECT_EQ(decode(kGroups), c.groups);
        EXPECT_EQ(decode(kStopAtPad), c.stop);
        EXPECT_EQ(decode(kStrict), c.strict);
    }
}

// The encoder against coreutils' base64, one line and folded (76 as mail writes it, and 64),
// at the lengths where the padding and the line ends change: none, one to four bytes, every
// byte value, the 57 bytes that fill a 76-character line exactly, one around them, and 100 KB.
TEST(Base64, EncodesAsCoreutilsDoes) {
    if (!tq::test::haveProgram("base64"))
        GTEST_SKIP() << "base64 is not installed";
    std::string every;
    for (int c = 0; c < 256; ++c)
        every += static_cast<char>(c);
    std::mt19937 rng(46);
    std::string big(100000, '\0');
    for (char& c : big)
        c = static_cast<char>(rng() & 0xFF);
    const std::vector<std::string> data{"",
                                        std::string(1, '\0'),
                                        "\xff\xfe",
                                        "abc",
                                        "abcd",
                                        every,
                                        std::string(56, '\x80'),
                                        std::string(57, '\x80'),
                                        std::string(58, '\x80'),
                                        big};
    auto crlf = [](std::string s) {
        for (std::size_t p = 0; (p = s.find('\n', p)) != std::string::npos; p += 2)
            s.replace(p, 1, "\r\n");
        return s;
    };
    for (const std::string& b : data) {
        SCOPED_TRACE(b.size());
        auto flat = tq::test::run({"base64", "-w", "0"}, b);
        ASSERT_EQ(flat.exitCode, 0) << flat.err;
        const std::string text = encodeBase64(b);
        EXPECT_EQ(text, flat.out);
        EXPECT_EQ(text.size(), tq::base64Length(b.size()));
        for (int width : {76, 64}) {
            auto folded = tq::test::run({"base64", "-w", std::to_string(width)}, b);
            ASSERT_EQ(folded.exitCode, 0) << folded.err;
            EXPECT_EQ(encodeBase64(b, width, "\n"), folded.out);
            EXPECT_EQ(encodeBase64(b, width), crlf(folded.out));
        }
        std::string back;
        EXPECT_TRUE(decodeBase64(encodeBase64(b, 76), back, kStrict));
        EXPECT_EQ(back, b);
    }
}

} // namespace
