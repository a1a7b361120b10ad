// CMS messages and GOST primitives against the openssl tool with the GOST engine, loaded
// through our own configuration (never the system's).
#include "platform/crypto/gost.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using test::TempDir;

class CmsOpenssl : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(gost::init(&why)) << why;
        test::writeFile(dir / "tq.cnf", gost::configText());
        ASSERT_EQ(tool({"gost-keygen", (dir / "a").string()}).exitCode, 0);
        ASSERT_EQ(tool({"gost-keygen", (dir / "b").string()}).exitCode, 0);
        data = test::randomBytes(3 * 1024 * 1024 + 17, 7);
        test::writeFile(dir / "data.bin", data);
    }
    test::RunResult openssl(std::vector<std::string> args) {
        std::vector<std::string> argv = {"env", "OPENSSL_CONF=" + (dir / "tq.cnf").string(),
                                         "openssl"};
        argv.push_back(args[0]);
        argv.push_back("-engine");
        argv.push_back("gost");
        argv.insert(argv.end(), args.begin() + 1, args.end());
        return test::run(argv);
    }
    test::RunResult tool(std::vector<std::string> args) { return test::tqtool(args); }
    std::string p(const char* name) { return (dir / name).string(); }

    TempDir dir;
    std::string data;
};

TEST_F(CmsOpenssl, OurSignaturesVerifyInOpensslAndTheirsInOurs) {
    // Ours, attached and detached, checked by openssl against the signer's certificate.
    ASSERT_EQ(tool({"cms-sign", p("a"), p("data.bin"), p("att.der")}).exitCode, 0);
    ASSERT_EQ(tool({"cms-sign", p("a"), p("data.bin"), p("det.der"), "--detached"}).exitCode, 0);
    auto v1 = openssl({"cms", "-verify", "-binary", "-inform", "DER", "-in", p("att.der"),
                       "-CAfile", p("a/cert.pem"), "-out", p("att.out")});
    EXPECT_EQ(v1.exitCode, 0) << v1.err;
    EXPECT_EQ(test::readFile(dir / "att.out"), data);
    auto v2 = openssl({"cms", "-verify", "-binary", "-inform", "DER", "-in", p("det.der"),
                       "-content", p("data.bin"), "-CAfile", p("a/cert.pem"), "-out", "/dev/null"});
    EXPECT_EQ(v2.exitCode, 0) << v2.err;

    // Theirs, checked by us; the signer's subject is reported.
    auto s = openssl({"cms", "-sign", "-binary", "-in", p("data.bin"), "-signer", p("b/cert.pem"),
                      "-inkey", p("b/key.pem"), "-outform", "DER", "-out", p("theirs.der"),
                      "-nodetach"});
    ASSERT_EQ(s.exitCode, 0) << s.err;
    auto v3 = tool({"cms-verify", p("theirs.der"), "--trust", p("b/cert.pem")});
    EXPECT_EQ(v3.exitCode, 0) << v3.err;
    EXPECT_NE(v3.out.find("TQ test b"), std::string::npos);
}

TEST_F(CmsOpenssl, AlteredDataAndUntrustedSignersFail) {
    ASSERT_EQ(tool({"cms-sign", p("a"), p("data.bin"), p("det.der"), "--detached"}).exitCode, 0);
    std::string altered = data;
    altered[altered.size() / 2] ^= 1;
    test::writeFile(dir / "altered.bin", altered);
    EXPECT_NE(tool({"cms-verify", p("det.der"), "--content", p("altered.bin"), "--trust",
                    p("a/cert.pem")})
                  .exitCode,
              0);
    EXPECT_NE(
        tool({"cms-verify", p("det.der"), "--content", p("data.bin"), "--trust", p("b/cert.pem")})
            .exitCode,
        0);
    // A flipped byte inside the signature itself.
    std::string sig = test::readFile(dir / "det.der");
    sig[sig.size() - 10] ^= 0x40;
    test::writeFile(dir / "bad.der", sig);
    EXPECT_NE(
        tool({"cms-verify", p("bad.der"), "--content", p("data.bin"), "--trust", p("a/cert.pem")})
            .exitCode,
        0);
    EXPECT_EQ(
        tool({"cms-verify", p("det.der"), "--content", p("data.bin"), "--trust", p("a/cert.pem")})
            .exitCode,
        0);
}

TEST_F(CmsOpenssl, EncryptionRoundTripsBothWays) {
    ASSERT_EQ(tool({"cms-encrypt", p("a/cert.pem"), p("data.bin"), p("ours.enc")}).exitCode, 0);
    auto d = openssl({"cms", "-decrypt", "-binary", "-inform", "DER", "-in", p("ours.enc"),
                      "-recip", p("a/cert.pem"), "-inkey", p("a/key.pem"), "-out", p("ours.out")});
    EXPECT_EQ(d.exitCode, 0) << d.err;
    EXPECT_EQ(test::readFile(dir / "ours.out"), data);

    auto e = openssl({"cms", "-encrypt", "-binary", "-gost89", "-in", p("data.bin"), "-outform",
                      "DER", "-out", p("theirs.enc"), p("b/cert.pem")});
    ASSERT_EQ(e.exitCode, 0) << e.err;
    ASSERT_EQ(tool({"cms-decrypt", p("b"), p("theirs.enc"), p("theirs.out")}).exitCode, 0);
    EXPECT_EQ(test::readFile(dir / "theirs.out"), data);
    // The wrong recipient's key decrypts nothing.
    EXPECT_NE(tool({"cms-decrypt", p("a"), p("theirs.enc"), p("x.out")}).exitCode, 0);
}

// Enveloped data whose algorithm parameters are damaged (the GOST engine would crash on a
// parameter set or IV of the wrong length) is refused before the engine sees it, by the tool
// (exit 1, no signal) and in this process; openssl's DER and streamed BER still open.
TEST_F(CmsOpenssl, DamagedAlgorithmParametersAreRefused) {
    const std::string small = "<ED101 EDNo=\"1\"/>";
    test::writeFile(dir / "small.bin", small);
    for (bool stream : {false, true}) {
        std::vector<std::string> args = {
            "cms",          "-encrypt", "-binary", "-gost89", "-in",
            p("small.bin"), "-outform", "DER",     "-out",    p(stream ? "ber.enc" : "der.enc")};
        if (stream)
            args.push_back("-stream");
        args.push_back(p("b/cert.pem"));
        auto e = openssl(args);
        ASSERT_EQ(e.exitCode, 0) << e.err;
        ASSERT_EQ(
            tool({"cms-decrypt", p("b"), p(stream ? "ber.enc" : "der.enc"), p("ok.out")}).exitCode,
            0);
        EXPECT_EQ(test::readFile(dir / "ok.out"), small);
    }
    const std::string good = test::readFile(dir / "der.enc");
    // The content's parameters follow the GOST 28147-89 OID: SEQUENCE { IV, parameter set }.
    const std::size_t c = good.find("\x06\x06\x2A\x85\x03\x02\x02\x15\x30");
    ASSERT_NE(c, std::string::npos);
    const std::size_t iv = c + 10, set = c + 20;
    ASSERT_EQ(good.substr(iv, 2), std::string("\x04\x08"));
    ASSERT_EQ(good[set], '\x06');
    const std::size_t setLen = static_cast<unsigned char>(good[set + 1]);
    // The key transport's parameter set comes first in the message.
    const std::size_t t = good.find(good.substr(set, 2 + setLen));
    ASSERT_LT(t, c);
    struct Case {
        const char* what;
        std::size_t at;
        int value; // the new byte; -1 for its high bit set
    };
    const Case cases[] = {
        {"IV of seven bytes", iv + 1, 7},
        {"parameter set one byte short", set + 1, int(setLen) - 1},
        {"parameter set one byte long", set + 1, int(setLen) + 1},
        {"parameter set without length", set + 1, 0},
        {"parameter set with a padded sub-identifier", set + 5, 0x80},
        {"parameter set never ended", set + 1 + setLen, -1},
        {"unknown parameter set", set + 1 + setLen, 0x07},
        {"transport parameter set one byte short", t + 1, int(setLen) - 1},
    };
    gost::Cert cert = gost::certFromBytes(test::readFile(dir / "b" / "cert.pem"));
    gost::Pkey key = gost::keyFromPem(test::readFile(dir / "b" / "key.pem"), "");
    ASSERT_TRUE(cert && key);
    for (const Case& k : cases) {
        std::string bad = good;
        bad[k.at] = k.value < 0 ? char(bad[k.at] | 0x80) : char(k.value);
        test::writeFile(dir / "bad.enc", bad);
        auto r = tool({"cms-decrypt", p("b"), p("bad.enc"), p("bad.out")});
        EXPECT_EQ(r.exitCode, 1) << k.what << r.err;
        std::string out, why;
        EXPECT_FALSE(gost::cmsDecrypt(bad, cert.get(), key.get(), out, &why)) << k.what;
        EXPECT_TRUE(out.empty()) << k.what;
    }
}

TEST_F(CmsOpenssl, Gost89MatchesOpensslOnSeveralMegabytes) {
    std::string key = test::randomBytes(32, 3), iv = test::randomBytes(8, 4), ours;
    ASSERT_TRUE(gost::gost89(true, key, iv, data, ours));
    auto hex = [](const std::string& s) {
        static const char* h = "0123456789abcdef";
        std::string o;
        for (unsigned char c : s)
            o += std::string{h[c >> 4], h[c & 15]};
        return o;
    };
    auto e = openssl({"enc", "-gost89", "-K", hex(key), "-iv", hex(iv), "-in", p("data.bin"),
                      "-out", p("enc.bin")});
    ASSERT_EQ(e.exitCode, 0) << e.err;
    EXPECT_EQ(test::readFile(dir / "enc.bin"), ours);
    std::string back;
    ASSERT_TRUE(gost::gost89(false, key, iv, ours, back));
    EXPECT_EQ(back, data);
}

} // namespace
} // namespace tq
