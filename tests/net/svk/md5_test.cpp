// MD5 against the RFC 1321 suite and OpenSSL, the UTF-8 folding, and the digest arithmetic
// against the worked example of RFC 2617.
#include <openssl/evp.h>

#include <string>

#include <gtest/gtest.h>

#include "net/svk/md5.h"
#include "net/svk/md5_test_row.h"

namespace tq {
namespace {

std::string hexOf(const std::string& s) {
    char hex[33];
    mMD5_Hex(s.data(), s.size(), hex);
    return hex;
}

std::string opensslMd5(const std::string& s) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(s.data(), s.size(), d, &n, EVP_md5(), nullptr);
    char hex[33];
    mDigest2Hex(d, hex);
    return hex;
}

std::string foldedHex(const std::string& s) {
    gMD5Context ctx;
    unsigned char d[16];
    char hex[33];
    mMD5_Init(ctx);
    mMD5_UpdateUtf8(ctx, s.data(), s.size());
    mMD5_Final(ctx, d);
    mDigest2Hex(d, hex);
    return hex;
}

TEST(Md5, SelfTestOfRfc1321PassesEveryRow) {
    Queue<gMD5TestRow> q;
    ASSERT_EQ(mTestRFC1321(q), 0);
    ASSERT_EQ(q.records(), 7u);
    for (std::size_t i = 1; i <= q.records(); ++i)
        EXPECT_EQ(q[i].SZREZULT.view(), "OK!") << q[i].SZBUFF.view();
    // A second run refills, it does not append.
    mTestRFC1321(q);
    EXPECT_EQ(q.records(), 7u);
}

TEST(Md5, MatchesOpensslAcrossBlockAndPaddingEdges) {
    // 55 and 56 pending bytes straddle the one-block / two-block padding boundary.
    for (std::size_t n : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += static_cast<char>(i * 7 + 3);
        EXPECT_EQ(hexOf(s), opensslMd5(s)) << n;
    }
    // Fed in uneven pieces the result is the same.
    std::string s(300, 'x');
    gMD5Context ctx;
    mMD5_Init(ctx);
    for (std::size_t at = 0, step = 1; at < s.size(); at += step, step = step * 3 % 71 + 1)
        mMD5_Update(ctx, s.data() + at, std::min(step, s.size() - at));
    unsigned char d[16];
    mMD5_Final(ctx, d);
    char hex[33];
    mDigest2Hex(d, hex);
    EXPECT_EQ(std::string(hex), opensslMd5(s));
    // The context is wiped after the final step.
    EXPECT_EQ(ctx.STATE[0] | ctx.STATE[1] | ctx.COUNT[0], 0u);
}

TEST(Md5, Utf8FoldingTable) {
    struct Case {
        std::string in, hashedAs;
    } cases[] = {
        {"\xC3\xA9", "\xE9"},
        {"\xC3\x41", "\xC3\x41"},
        {"\x41\xC3", "\x41\xC3"},
        {std::string("\xC0\x80", 2), std::string(1, '\0')},
        {"caf\xC3\xA9 ok", "caf\xE9 ok"},
        {"\xEF\xF0\xE8\xE2\xE5\xF2", "\xEF\xF0\xE8\xE2\xE5\xF2"}, // CP1251 Cyrillic
        {"\x80\x41", "\x80\x41"},
        {"\xD0\xBF", "\xD0\xBF"}, // UTF-8 Cyrillic is not Latin-1: byte for byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(foldedHex(c.in), opensslMd5(c.hashedAs)) << c.in;
}

TEST(Md5, Rfc2617WorkedExample) {
    cMD5 md5;
    char ha1[33], resp[33];
    md5.mCalcHA1("MD5", "Mufasa", "testrealm@host.com", "Circle Of Life",
                 "dcd98b7102dd2f0e8b11d0f600bfb0c093", "0a4f113b", ha1);
    md5.mCalcResponse(ha1, "dcd98b7102dd2f0e8b11d0f600bfb0c093", "00000001", "0a4f113b", "auth",
                      "GET", "/dir/index.html", "", resp);
    EXPECT_STREQ(resp, "6629fae49393a05397450978507c4ef1");
}

TEST(Md5, SessionAlgorithmAndQopVariants) {
    cMD5 md5;
    char plain[33], sess[33], upper[33], none[33];
    md5.mCalcHA1("MD5", "u", "r", "p", "n", "c", plain);
    md5.mCalcHA1("md5-SESS", "u", "r", "p", "n", "c", sess);
    md5.mCalcHA1("MD5-sess", "u", "r", "p", "n", "c", upper);
    md5.mCalcHA1("", "u", "r", "p", "n", "c", none);
    EXPECT_EQ(std::string(plain), opensslMd5("u:r:p"));
    EXPECT_EQ(std::string(none), std::string(plain));
    EXPECT_EQ(std::string(sess), opensslMd5(std::string(plain) + ":n:c"));
    EXPECT_EQ(std::string(upper), std::string(sess));

    char r[33];
    md5.mCalcResponse(plain, "n", "00000001", "c", "", "GET", "/x", "", r);
    EXPECT_EQ(std::string(r), opensslMd5(std::string(plain) + ":n:" + opensslMd5("GET:/x")));
    md5.mCalcResponse(plain, "n", "00000001", "c", "AUTH-INT", "GET", "/x", "eh", r);
    EXPECT_EQ(std::string(r),
              opensslMd5(std::string(plain) + ":n:00000001:c:AUTH-INT:" + opensslMd5("GET:/x:eh")));

    // The folding variant: raw first hash into MD5-sess.
    char f[33];
    md5.mCalcHA1_Utf8("MD5-sess", "\xC3\xA9", "r", "p", "n", "c", f);
    unsigned char raw[16];
    std::string first = "\xE9:r:p";
    unsigned int n = 0;
    EVP_Digest(first.data(), first.size(), raw, &n, EVP_md5(), nullptr);
    EXPECT_EQ(std::string(f), opensslMd5(std::string(reinterpret_cast<char*>(raw), 16) + ":n:c"));
}

} // namespace
} // namespace tq
