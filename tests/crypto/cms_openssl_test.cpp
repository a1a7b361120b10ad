// CMS messages and GOST primitives against the openssl tool with the GOST engine, loaded
// through our own configuration (never the system's).
#include "platform/crypto/gost.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/objects.h>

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

// OpenSSL's own one-shot signer, the content copied into the message through a memory BIO:
// what our signer must still write, byte for byte, but for the signature value.
std::string opensslOneShot(X509* cert, EVP_PKEY* key, const std::string& data, bool detached,
                           long long when) {
    const unsigned flags = CMS_BINARY | CMS_PARTIAL | (detached ? CMS_DETACHED : 0u);
    CMS_ContentInfo* cms = CMS_sign(nullptr, nullptr, nullptr, nullptr, flags);
    const EVP_MD* md = EVP_get_digestbyname(gost::keyDigestName(key).c_str());
    CMS_SignerInfo* si = cms ? CMS_add1_signer(cms, cert, key, md, flags) : nullptr;
    ASN1_TIME* t = ASN1_TIME_set(nullptr, static_cast<time_t>(when));
    BIO* in = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
    BIO* out = BIO_new(BIO_s_mem());
    std::string der;
    if (si && t && CMS_signed_add1_attr_by_NID(si, NID_pkcs9_signingTime, t->type, t, -1) &&
        CMS_final(cms, in, nullptr, flags) && i2d_CMS_bio(out, cms) > 0) {
        char* p = nullptr;
        long n = BIO_get_mem_data(out, &p);
        der.assign(p, static_cast<std::size_t>(n));
    }
    BIO_free(out);
    BIO_free(in);
    ASN1_TIME_free(t);
    CMS_ContentInfo_free(cms);
    return der;
}

// The signer hashes the caller's bytes where they lie and writes the content once; the message
// is still the one OpenSSL writes itself, and its size is known before any hashing.
TEST_F(CmsOpenssl, SignedMessagesAreOpensslsOwnDerAndTheirSizeIsKnownBeforehand) {
    gost::Cert cert = gost::certFromBytes(test::readFile(dir / "a" / "cert.pem"));
    gost::Pkey key = gost::keyFromPem(test::readFile(dir / "a" / "key.pem"), "");
    ASSERT_TRUE(cert && key);
    const long long when = 1700000000; // 2023-11-14 22:13:20 UTC
    const std::string contents[] = {std::string(), std::string("x"), data};
    for (const std::string& content : contents) {
        for (bool detached : {false, true}) {
            SCOPED_TRACE(std::to_string(content.size()) + (detached ? " detached" : " attached"));
            std::string ours, why;
            ASSERT_TRUE(gost::cmsSign(cert.get(), key.get(), content, detached, ours, &why, when))
                << why;
            const std::string theirs =
                opensslOneShot(cert.get(), key.get(), content, detached, when);
            ASSERT_EQ(ours.size(), theirs.size());
            // The message ends with the signature value: an octet string of 64 bytes, random.
            ASSERT_GT(ours.size(), 66u);
            ASSERT_EQ(ours.substr(ours.size() - 66, 2), std::string("\x04\x40"));
            EXPECT_TRUE(ours.compare(0, ours.size() - 64, theirs, 0, theirs.size() - 64) == 0);
            if (content.size() > 1000) {
                EXPECT_EQ(ours.find(content) != std::string::npos, !detached);
            }

            std::size_t size = 0;
            ASSERT_TRUE(
                gost::cmsSignedSize(cert.get(), key.get(), content, detached, size, nullptr, when));
            EXPECT_EQ(size, ours.size());
            // Into a buffer: one byte short writes nothing and tells the size.
            std::string buf(ours.size(), '#');
            EXPECT_EQ(gost::cmsSignInto(cert.get(), key.get(), content, detached, buf.data(),
                                        buf.size() - 1, size, nullptr, when),
                      gost::SignInto::TooSmall);
            EXPECT_EQ(size, ours.size());
            EXPECT_EQ(buf, std::string(ours.size(), '#'));
            ASSERT_EQ(gost::cmsSignInto(cert.get(), key.get(), content, detached, buf.data(),
                                        buf.size(), size, nullptr, when),
                      gost::SignInto::Written);
            EXPECT_TRUE(buf.compare(0, buf.size() - 64, theirs, 0, theirs.size() - 64) == 0);
        }
    }
    // The empty attached message still opens in the tool.
    std::string empty;
    ASSERT_TRUE(gost::cmsSign(cert.get(), key.get(), "", false, empty));
    test::writeFile(dir / "empty.der", empty);
    auto v = openssl({"cms", "-verify", "-binary", "-inform", "DER", "-in", p("empty.der"),
                      "-CAfile", p("a/cert.pem"), "-out", p("empty.out")});
    EXPECT_EQ(v.exitCode, 0) << v.err;
    EXPECT_EQ(test::readFile(dir / "empty.out"), "");
    // Without a key nothing is signed.
    std::size_t size = 0;
    EXPECT_FALSE(gost::cmsSignedSize(cert.get(), nullptr, data, false, size));
    EXPECT_EQ(gost::cmsSignInto(cert.get(), nullptr, data, false, nullptr, 0, size),
              gost::SignInto::Failed);
}

// The tool's attached messages, DER and streamed BER (indefinite lengths, the content in
// pieces): the content comes back whole, and only when every signature holds.
TEST_F(CmsOpenssl, TheirAttachedMessagesHandBackTheContentOnlyWhenItIsGood) {
    gost::Cert cert = gost::certFromBytes(test::readFile(dir / "b" / "cert.pem"));
    ASSERT_TRUE(cert);
    gost::Trust trust;
    trust.anchors.push_back(cert.get());
    for (bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "BER" : "DER");
        std::vector<std::string> args = {"cms",    "-sign",        "-binary",  "-nodetach",
                                         "-in",    p("data.bin"),  "-signer",  p("b/cert.pem"),
                                         "-inkey", p("b/key.pem"), "-outform", "DER",
                                         "-out",   p("theirs.der")};
        if (stream)
            args.push_back("-stream");
        auto s = openssl(args);
        ASSERT_EQ(s.exitCode, 0) << s.err;
        const std::string msg = test::readFile(dir / "theirs.der");
        EXPECT_EQ(msg[1] == '\x80', stream); // indefinite length
        gost::Verified v;
        ASSERT_TRUE(gost::cmsVerify(msg, nullptr, trust, v)) << v.why;
        EXPECT_EQ(v.signers, 1);
        EXPECT_TRUE(v.content == data);

        // One bit of the content changed inside the message.
        const std::size_t at = msg.find(data.substr(100, 32));
        ASSERT_NE(at, std::string::npos);
        std::string bad = msg;
        bad[at + 5] ^= 1;
        EXPECT_FALSE(gost::cmsVerify(bad, nullptr, trust, v));
        EXPECT_TRUE(v.content.empty());
        EXPECT_FALSE(v.why.empty());
    }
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
