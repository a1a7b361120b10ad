// The Signatura binding, its key and certificate manager and the exchange signing profiles,
// against the openssl tool with the GOST engine: signatures and envelopes both ways,
// certificate search by usage and hash, encryption for found certificates, trust and
// revocation, requests, and the profile file.
#include "common/tcio.h"
#include "crypto/signatura/exd_signatura.h"
#include "crypto/signatura/signatura.h"
#include "crypto/signatura/spki1.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/crypto/gost.h"
#include "platform/dyn.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace tq {
namespace {

namespace sfs = std::filesystem;

// The two usage OIDs let a search tell certificates apart. Judging by the tests below, encryption
// for kind 1 picks the certificates that carry this one, and those with only kOidOther are passed
// over.
constexpr const char* kOidCbr = "1.3.6.1.4.1.10244.7.1.1.25.6";
constexpr const char* kOidOther = "1.3.6.1.4.1.10244.7.1.1.26.2";

// GoogleTest builds a new object of this class for each test, so every test starts with its own
// temporary folder, a fresh profile "a" and an empty store. Members are destroyed in reverse
// order: exd goes before ui and dir, so the folder and the scripted answers are still there while
// it closes.
class Signatura : public ::testing::Test {
protected:
    // The order matters: tq.cnf has to exist before the first makeCert, because openssl() points
    // OPENSSL_CONF at it. The profile folder is laid out as open() expects it, with the own
    // certificate and key directly in "a" and other people's certificates in "a/store".
    void SetUp() override {
        ui.allowAll();
        std::string why;
        ASSERT_TRUE(gost::init(&why)) << why;
        test::writeFile(dir / "tq.cnf", gost::configText());
        sfs::create_directories(dir / "a" / "store");
        // Our own certificate: signing and key encipherment.
        makeCert("a", "Bank A", "digitalSignature,keyEncipherment", kOidCbr);
        // The file and the member hold the same bytes, so a test may hand data.bin to a tool and
        // compare the result with data in memory.
        test::writeFile(dir / "data.bin", data);
    }

    // Runs openssl through env, so the configuration applies to that one child process and the
    // test's own environment stays as it was. The exit code is not checked here; each caller
    // decides whether failure is expected.
    test::RunResult openssl(std::vector<std::string> args) {
        std::vector<std::string> argv = {"env", "OPENSSL_CONF=" + p("tq.cnf"), "openssl"};
        argv.insert(argv.end(), args.begin(), args.end());
        return test::run(argv);
    }
    // POSIX path inside the test folder, the form that openssl and tqtool get. Calls into the
    // program's own classes take prog() instead.
    std::string p(const std::string& name) const { return (dir / name).string(); }

    // A self-signed GOST certificate "<name>/cert.pem" with its key "<name>/key.pem".
    void makeCert(const std::string& name, const std::string& cn, const std::string& usage,
                  const std::string& eku) {
        // An existing folder is accepted, so a second call for the same name replaces both the key
        // and the certificate. The test of encryption by kind uses this to give "a" another usage.
        sfs::create_directories(dir / name);
        // "-x509" makes the certificate its own issuer, so it can serve as a trust anchor by
        // itself. "-nodes" leaves the key without a passphrase, since nobody is there to type one
        // when it is used later.
        std::vector<std::string> a = {"req",
                                      "-x509",
                                      "-engine",
                                      "gost",
                                      "-newkey",
                                      "gost2012_256",
                                      "-pkeyopt",
                                      "paramset:A",
                                      "-nodes",
                                      "-keyout",
                                      p(name + "/key.pem"),
                                      "-out",
                                      p(name + "/cert.pem"),
                                      "-days",
                                      "30",
                                      "-subj",
                                      "/C=RU/ST=Moscow/L=Moscow/O=" + cn + "/OU=IT/CN=" + cn};
        // An empty usage or extended usage leaves the whole extension out of the certificate,
        // which is not the same as an extension that lists nothing.
        if (!usage.empty())
            a.insert(a.end(), {"-addext", "keyUsage=" + usage});
        if (!eku.empty())
            a.insert(a.end(), {"-addext", "extendedKeyUsage=" + eku});
        auto r = openssl(a);
        // A fatal assertion leaves only this helper, not the test that called it. The openssl
        // error text is printed here because later steps would only show that the certificate file
        // is not there.
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    // Turns the POSIX path into the program's own path form. Use fs::toPosix for the way back, as
    // the import and export test does before it gives a request file name to openssl.
    std::string prog(const std::string& rel) const { return fs::fromPosix(p(rel)); }

    // A context over profile folder `name` (own certificate there, others in name/store).
    int32_t open(const std::string& name, uint32_t flags = cEXD_Signatura::kNoLdap) {
        // mGetContext reports success with 1, while the library calls in these tests report it
        // with 0. The check does not stop the test, so a caller that can't go on without a context
        // asserts that the result is not 0.
        int32_t ctx = 0;
        EXPECT_EQ(exd.mGetContext(ctx, prog(name + "/local.pse"), prog(name + "/store/local.gdbm"),
                                  flags),
                  1);
        return ctx;
    }
    // Follows two pointers without a check, so exd must have loaded its binding first. The tests
    // call this after open().
    cSPKI1& lib() { return *exd.PCSIGNATURA->PCSPKI1; }

    // The source is relative to the test folder, "as" is a bare file name in the profile's store.
    // An existing file of that name is replaced.
    void toStore(const std::string& from, const std::string& profile, const std::string& as) {
        sfs::copy_file(dir / from, dir / profile / "store" / as,
                       sfs::copy_options::overwrite_existing);
    }

    // The hash is taken over the DER encoding, not over the PEM text of the file, so line breaks
    // and header lines do not affect it. The result goes unchanged into a CERTHASH template or a
    // comparison.
    std::string hashOf(const std::string& certFile) {
        gost::Cert x = gost::certFromBytes(test::readFile(dir / certFile));
        std::string h;
        gost::digest("md_gost12_256", gost::certToDer(x.get()), h);
        return h;
    }

    test::TempDir dir;
    test::ScriptedUi ui;
    cEXD_Signatura exd;
    // Text followed by arbitrary bytes, so line ends and zeros may occur anywhere. That is why the
    // openssl cms calls on it pass "-binary": without it openssl would turn line ends into CR LF
    // and the digest or the decrypted text would differ.
    std::string data = "Пробное сообщения для обработки " + test::randomBytes(5000, 3);
};

// Each direction uses separate processes that share nothing but files, so both sides have to agree
// on the encoded message itself. Signatures are detached: the data is handed to the verifier as a
// file of its own.
TEST_F(Signatura, OurBase64SignatureVerifiesInOpensslAndTheirsInOurs) {
    auto s = test::tqtool({"vcert-sign", p("a"), p("data.bin"), p("sig.b64")});
    ASSERT_EQ(s.exitCode, 0) << s.err;
    std::string b64 = test::readFile(dir / "sig.b64");
    // A GOST signature with its certificate does not fit 1,024 characters.
    EXPECT_GT(b64.size(), 1024u);
    // The text is decoded by the system's base64 tool, not by our own decoder, so a mistake shared
    // by our encoder and decoder would still show.
    auto d = test::run({"base64", "-d", p("sig.b64")});
    ASSERT_EQ(d.exitCode, 0);
    test::writeFile(dir / "sig.der", d.out);
    // "-content" supplies the data that the detached signature lacks, and the self-signed
    // certificate is its own CA file. "-purpose any" is needed because the certificate's extended
    // usage is kOidCbr, while openssl by default wants a signer fit for mail.
    auto v = openssl({"cms", "-verify", "-engine", "gost", "-binary", "-inform", "DER", "-in",
                      p("sig.der"), "-content", p("data.bin"), "-CAfile", p("a/cert.pem"),
                      "-purpose", "any", "-out", "/dev/null"});
    EXPECT_EQ(v.exitCode, 0) << v.err;

    // openssl's signature, checked by us once its signer is in our store.
    makeCert("b", "Bank B", "digitalSignature", "");
    // Without "-nodetach" openssl leaves the data out of the message, but it does put the signer's
    // certificate in. The refusal just below therefore shows that an enclosed certificate is not
    // enough: the signer has to be in our store.
    auto t = openssl({"cms", "-sign", "-engine", "gost", "-binary", "-in", p("data.bin"), "-signer",
                      p("b/cert.pem"), "-inkey", p("b/key.pem"), "-outform", "DER", "-out",
                      p("theirs.der")});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    EXPECT_NE(test::tqtool({"vcert-verify", p("a"), p("data.bin"), p("theirs.der")}).exitCode, 0);
    // The same signature and data are checked before and after this copy, so the changed answer
    // can only come from the store.
    toStore("b/cert.pem", "a", "b.pem");
    auto ok = test::tqtool({"vcert-verify", p("a"), p("data.bin"), p("theirs.der")});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.out.find("CN=Bank B"), std::string::npos) << ok.out;
    // Altered data fails.
    std::string altered = data;
    // One flipped bit keeps the length the same, so only the digest can give the change away.
    // Index 100 is valid because data is longer than 5,000 bytes.
    altered[100] ^= 1;
    test::writeFile(dir / "altered.bin", altered);
    EXPECT_NE(test::tqtool({"vcert-verify", p("a"), p("altered.bin"), p("theirs.der")}).exitCode,
              0);
    EXPECT_NE(test::tqtool({"vcert-verify", p("a"), p("altered.bin"), p("sig.b64")}).exitCode, 0);
}

// Bank B and Bank C get certificates for key encipherment alone, which is enough for a recipient.
// Every decrypted result is compared with data byte for byte, as an exit code would not show a
// wrong plaintext.
TEST_F(Signatura, EnvelopesBothWaysWithOpenssl) {
    makeCert("b", "Bank B", "keyEncipherment", "");
    makeCert("c", "Bank C", "keyEncipherment", "");
    // Ours for two certificates, opened by openssl with either key.
    auto e = test::tqtool(
        {"vcert-encrypt", p("a"), p("data.bin"), p("env.der"), p("b/cert.pem"), p("c/cert.pem")});
    ASSERT_EQ(e.exitCode, 0) << e.err;
    // Both recipients are tried because the envelope carries the content key once for each of
    // them; a fault in the second entry would not show with the first key.
    for (const char* who : {"b", "c"}) {
        auto d = openssl({"cms", "-decrypt", "-engine", "gost", "-binary", "-inform", "DER", "-in",
                          p("env.der"), "-recip", p(std::string(who) + "/cert.pem"), "-inkey",
                          p(std::string(who) + "/key.pem"), "-out", p("out.bin")});
        EXPECT_EQ(d.exitCode, 0) << d.err;
        EXPECT_EQ(test::readFile(dir / "out.bin"), data);
    }
    // Profile "a" made this envelope but is not among its recipients: the sender is not added
    // silently, so its own key cannot open it.
    EXPECT_NE(test::tqtool({"vcert-decrypt", p("a"), p("env.der"), p("mine.bin")}).exitCode, 0);
    // openssl's for us.
    auto o = openssl({"cms", "-encrypt", "-engine", "gost", "-binary", "-gost89", "-in",
                      p("data.bin"), "-outform", "DER", "-out", p("theirs.der"), p("a/cert.pem")});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    auto d = test::tqtool({"vcert-decrypt", p("a"), p("theirs.der"), p("mine.bin")});
    ASSERT_EQ(d.exitCode, 0) << d.err;
    EXPECT_EQ(test::readFile(dir / "mine.bin"), data);
    // The content's GOST 28147-89 parameter set one byte short: refused, no crash.
    std::string bad = test::readFile(dir / "theirs.der");
    // The search text is nine bytes long and holds no zero byte, which would cut the literal
    // short. It ends with the 0x30 that opens the cipher's parameters, at offset at + 8.
    const std::size_t at = bad.find("\x06\x06\x2A\x85\x03\x02\x02\x15\x30");
    ASSERT_NE(at, std::string::npos);
    // Confirms the layout before anything is changed: at + 20 must be an OBJECT IDENTIFIER tag, so
    // at + 21 is its length byte. If openssl laid the parameters out differently, the test would
    // stop here and not damage some unrelated byte.
    ASSERT_EQ(bad[at + 20], '\x06');
    // Only the length byte changes. The file keeps its size and the outer lengths still fit, so
    // the decoder gets as far as the parameter set before it meets the damage.
    --bad[at + 21];
    test::writeFile(dir / "bad.der", bad);
    // The exact code 1 is asked for, where the other refusals accept anything but 0, so a process
    // that ends abnormally with another code does not pass as a refusal.
    EXPECT_EQ(test::tqtool({"vcert-decrypt", p("a"), p("bad.der"), p("bad.bin")}).exitCode, 1);
}

// With "a" from SetUp the four certificates overlap on purpose: A signs and enciphers, B only
// signs, C and D only encipher; A, B and C carry kOidCbr, C and D carry kOidOther. Each expected
// list below follows from this table.
TEST_F(Signatura, SearchByUsageExtendedUsageAndHash) {
    makeCert("b", "Bank B", "digitalSignature", kOidCbr);
    makeCert("c", "Bank C", "keyEncipherment", kOidCbr + std::string(",") + kOidOther);
    makeCert("d", "Bank D", "keyEncipherment", kOidOther);
    for (const char* who : {"b", "c", "d"})
        toStore(std::string(who) + "/cert.pem", "a", std::string(who) + ".pem");
    int32_t ctx = open("a");
    ASSERT_NE(ctx, 0);
    // Runs one search for a template and returns the common names found. They are sorted because
    // the order of the records is not part of what is tested.
    auto find = [&](spki::CertRecord t) {
        spki::FindParam fp;
        fp.FLAG = 2;
        fp.GCERTTEMPLATE = t;
        fp.INFO = 0x7FFFF;
        spki::FindResult fr;
        EXPECT_EQ(lib().mVCERT_FindCert(ctx, &fp, &fr), 0);
        std::vector<std::string> cns;
        for (int32_t i = 0; i < fr.NUM; ++i) {
            GSPKI_RDN rdn;
            exd.PCSIGNATURA->mParseRDN(fr.PCERT[i].SUBJECT, rdn);
            cns.push_back(rdn.SZCOMMONNAME.str());
        }
        // The records belong to the find result, so the names are copied into strings before it is
        // freed.
        lib().mVCERT_FreeFindResult(&fr);
        std::sort(cns.begin(), cns.end());
        return cns;
    };
    using V = std::vector<std::string>;
    // A template with no bit in FIELDS restricts nothing, so all four certificates come back, the
    // own one included although it is not in the store folder.
    spki::CertRecord t;
    EXPECT_EQ(find(t), (V{"Bank A", "Bank B", "Bank C", "Bank D"}));
    // FIELDS says which members of the template take part in the comparison. It stays set for the
    // next search, where only KEYUSAGE changes.
    t.FIELDS = spki::kFieldKeyUsage;
    t.KEYUSAGE = spki::kUsageDigitalSignature;
    EXPECT_EQ(find(t), (V{"Bank A", "Bank B"}));
    // The usage asked for has to be contained, not equal: Bank A also has digitalSignature and is
    // still found for key encipherment.
    t.KEYUSAGE = spki::kUsageKeyEncipherment;
    EXPECT_EQ(find(t), (V{"Bank A", "Bank C", "Bank D"}));
    const char* other[] = {kOidOther};
    // A fresh record drops the key usage condition; otherwise both conditions would be in force.
    // Bank C is found although kOidOther is only the second of its two usages.
    t = spki::CertRecord{};
    t.FIELDS = spki::kFieldExtKeyUsage;
    t.EXTKEYUSAGE_NUM = 1;
    t.PEXTKEYUSAGE = other;
    EXPECT_EQ(find(t), (V{"Bank C", "Bank D"}));
    // The template keeps a pointer into this string, not a copy, so h has to live and stay
    // unchanged until the last search that uses t, which is the one further down.
    std::string h = hashOf("c/cert.pem");
    t = spki::CertRecord{};
    t.FIELDS = spki::kFieldCertHash;
    t.CERTHASH = {static_cast<int32_t>(h.size()), reinterpret_cast<uint8_t*>(h.data())};
    EXPECT_EQ(find(t), (V{"Bank C"}));

    // A record is filled: the encoded certificate is the file's, the usages are listed.
    spki::FindParam fp;
    fp.FLAG = 2;
    fp.GCERTTEMPLATE = t;
    fp.INFO = 0x7FFFF;
    spki::FindResult fr;
    ASSERT_EQ(lib().mVCERT_FindCert(ctx, &fp, &fr), 0);
    ASSERT_EQ(fr.NUM, 1);
    // A reference into the find result, valid only until mVCERT_FreeFindResult below.
    const spki::CertRecord& r = fr.PCERT[0];
    gost::Cert x = gost::certFromBytes(test::readFile(dir / "c/cert.pem"));
    // The file is PEM, the record holds DER. The string is built with an explicit length because
    // DER may contain zero bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.CERTENCODED.BUF),
                          static_cast<std::size_t>(r.CERTENCODED.LEN)),
              gost::certToDer(x.get()));
    ASSERT_EQ(r.EXTKEYUSAGE_NUM, 2);
    // The usages keep the order of the certificate's extension, and makeCert was given kOidCbr
    // first.
    EXPECT_STREQ(r.PEXTKEYUSAGE[0], kOidCbr);
    EXPECT_EQ(r.KEYUSAGE, spki::kUsageKeyEncipherment);
    EXPECT_GT(r.NOTAFTER, r.NOTBEFORE);
    // The certificate is self-signed, so its issuer is its own subject.
    EXPECT_NE(std::string(r.ISSUER).find("CN=Bank C"), std::string::npos);
    lib().mVCERT_FreeFindResult(&fr);
    exd.mFreeContext(ctx);
}

// Follows the whole path of encryption by kind: the search picks the recipients, the envelope
// replaces the caller's block, and the trace records who it was for. The refusals after it check
// that the block is left alone.
TEST_F(Signatura, EncryptionForTheCertificatesFoundByKind) {
    makeCert("b", "Bank B", "keyEncipherment", kOidCbr);
    makeCert("c", "Bank C", "keyEncipherment", kOidCbr);
    makeCert("d", "Bank D", "keyEncipherment", kOidOther);
    for (const char* who : {"b", "c", "d"})
        toStore(std::string(who) + "/cert.pem", "a", std::string(who) + ".pem");
    // The own certificate carries the same usage: out of the way for this count.
    makeCert("a", "Bank A", "digitalSignature", "");
    int32_t ctx = open("a");
    ASSERT_NE(ctx, 0);
    tcIO io; // the blocks are plain heap blocks, freed by any tcIO
    char* block = io.mHeapAlloc(data.size() + 1);
    std::memcpy(block, data.data(), data.size());
    int32_t len = static_cast<int32_t>(data.size());
    // The block and its length are passed by reference. On success they describe the envelope,
    // which is released with mVCERT_FreeMem; on a refusal they still describe the caller's own
    // block, which the caller frees.
    ASSERT_EQ(exd.mEncryptViaFindCert(ctx, block, len, 1, 1), 0);
    std::string env(block, static_cast<std::size_t>(len));
    lib().mVCERT_FreeMem(ctx, block);
    // Two recipients in the envelope, each can open it, the third cannot.
    spki::Blob in{static_cast<int32_t>(env.size()), reinterpret_cast<uint8_t*>(env.data())};
    // Counting the recipients in the envelope catches a surplus one, which the decryption attempts
    // below could not show by themselves.
    spki::EncryptedInfoResult info;
    ASSERT_EQ(lib().mVCERT_EncryptedInfoMem(ctx, &in, &info), 0);
    EXPECT_EQ(info.RECIPIENTS_NUM, 2);
    lib().mVCERT_FreeEncryptedInfoResult(ctx, &info);
    test::writeFile(dir / "env.der", env);
    for (const char* who : {"b", "c", "d"}) {
        auto d = openssl({"cms", "-decrypt", "-engine", "gost", "-binary", "-inform", "DER", "-in",
                          p("env.der"), "-recip", p(std::string(who) + "/cert.pem"), "-inkey",
                          p(std::string(who) + "/key.pem"), "-out", p("out.bin")});
        // Bank D has a certificate fit for encryption but with the other OID, so kind 1 must have
        // left it out.
        if (std::string(who) == "d") {
            EXPECT_NE(d.exitCode, 0);
        } else {
            EXPECT_EQ(d.exitCode, 0) << d.err;
            EXPECT_EQ(test::readFile(dir / "out.bin"), data);
        }
    }
    // The trace names both recipients.
    std::string trace;
    // The queue counts from 1, so the loop includes records() itself.
    for (std::size_t i = 1; i <= exd.PCSIGNATURA->PQTRACE->records(); ++i)
        trace += (*exd.PCSIGNATURA->PQTRACE)[i].SZDESC.str() + "\n";
    EXPECT_NE(trace.find("Кол-во получателей: 2:"), std::string::npos) << trace;
    EXPECT_NE(trace.find("CN=Bank B"), std::string::npos);

    // A kind whose OID no certificate carries: refused, the caller's block untouched, no
    // envelope for nobody.
    ui.clear();
    char* mine = io.mHeapAlloc(10);
    std::memcpy(mine, "plain", 5);
    char* before = mine;
    int32_t five = 5;
    // Kind 2 finds nobody. Pointer, length and contents are each checked afterwards, because a
    // caller that went on with a changed block would send or free the wrong thing.
    EXPECT_EQ(exd.mEncryptViaFindCert(ctx, mine, five, 1, 2), spki::kErrNoRecipient);
    EXPECT_EQ(mine, before);
    EXPECT_EQ(five, 5);
    EXPECT_EQ(std::string(mine), "plain");
    io.mHeapFree(mine);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("Ошибка шифрования 10"), std::string::npos);
    // With numbering from 1 the last row is q[records()]: the refusal is the newest entry of the
    // trace.
    const auto& q = *exd.PCSIGNATURA->PQTRACE;
    EXPECT_EQ(q[q.records()].ERROR, 101);
    // The vendor's own form is not available here, and says so.
    char* other = io.mHeapAlloc(6);
    int32_t n = 5;
    EXPECT_EQ(exd.mEncryptViaFindCert(ctx, other, n, 0, 1), spki::kErrNotSupported);
    io.mHeapFree(other);
    exd.mFreeContext(ctx);
}

// One signature is verified three times while only the store changes: signer unknown, then
// authority and empty revocation list present, then signer revoked. The expected answers are
// untrusted, 0 and untrusted again.
TEST_F(Signatura, RevokedAndUntrustedSignersFail) {
    // A certification authority in the store, a signer it issued, and later its revocation.
    sfs::create_directories(dir / "ca" / "newcerts");
    // "openssl ca" does not create its database or serial file, so both must exist beforehand. The
    // index starts empty; issuing adds a line to it, and a later "-revoke" marks that line.
    test::writeFile(dir / "ca" / "index.txt", "");
    test::writeFile(dir / "ca" / "serial", "1000\n");
    // openssl itself expands $dir. The policy asks for a common name only, which is all the
    // request contains, and the section ext makes the signer an end certificate for signing.
    test::writeFile(dir / "ca.cnf",
                    "[ca]\ndefault_ca=tq\n[tq]\ndir=" + p("ca") +
                        "\ndatabase=$dir/index.txt\nserial=$dir/serial\nnew_certs_dir=$dir/"
                        "newcerts\ndefault_md=md_gost12_256\ndefault_days=30\ndefault_crl_days="
                        "30\npolicy=any\n[any]\ncommonName=supplied\n[ext]\nbasicConstraints="
                        "CA:FALSE\nkeyUsage=digitalSignature\n");
    // The authority needs both usages: keyCertSign to issue the signer and cRLSign for the
    // revocation lists.
    auto r = openssl({"req",
                      "-x509",
                      "-engine",
                      "gost",
                      "-newkey",
                      "gost2012_256",
                      "-pkeyopt",
                      "paramset:A",
                      "-nodes",
                      "-keyout",
                      p("ca/key.pem"),
                      "-out",
                      p("ca/cert.pem"),
                      "-days",
                      "30",
                      "-subj",
                      "/CN=TQ CA",
                      "-addext",
                      "keyUsage=keyCertSign,cRLSign",
                      "-addext",
                      "basicConstraints=critical,CA:TRUE"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    sfs::create_directories(dir / "s");
    r = openssl({"req", "-new", "-engine", "gost", "-newkey", "gost2012_256", "-pkeyopt",
                 "paramset:A", "-nodes", "-keyout", p("s/key.pem"), "-out", p("s.csr"), "-subj",
                 "/CN=Signer S"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // "-batch" answers the questions that would otherwise wait for a keypress, and "-notext" keeps
    // the printed description out of the file so that it holds just the PEM block.
    r = openssl({"ca", "-engine", "gost", "-batch", "-config", p("ca.cnf"), "-cert",
                 p("ca/cert.pem"), "-keyfile", p("ca/key.pem"), "-in", p("s.csr"), "-out",
                 p("s/cert.pem"), "-extensions", "ext", "-notext"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto sign =
        openssl({"cms", "-sign", "-engine", "gost", "-binary", "-in", p("data.bin"), "-signer",
                 p("s/cert.pem"), "-inkey", p("s/key.pem"), "-outform", "DER", "-out", p("s.der")});
    ASSERT_EQ(sign.exitCode, 0) << sign.err;

    int32_t ctx = open("a");
    // Reads the same signature file on every call and returns the library's code. The verify
    // result is freed whether or not the check succeeded, and its contents are not used.
    auto verify = [&] {
        std::string sig = test::readFile(dir / "s.der");
        spki::VerifyParam vp;
        vp.FLAG = 3;
        spki::Blob d{static_cast<int32_t>(data.size()), reinterpret_cast<uint8_t*>(data.data())};
        spki::Blob g{static_cast<int32_t>(sig.size()), reinterpret_cast<uint8_t*>(sig.data())};
        spki::VerifyResult vr;
        int32_t rc = lib().mVCERT_VerifyMem(ctx, &vp, &d, &g, nullptr, &vr);
        lib().mVCERT_FreeVerifyResult(ctx, &vr);
        return rc;
    };
    EXPECT_EQ(verify(), spki::kErrUntrusted); // nothing in the store knows the signer
    // The authority and an empty list of revoked certificates, imported as the windows do.
    r = openssl({"ca", "-engine", "gost", "-batch", "-config", p("ca.cnf"), "-cert",
                 p("ca/cert.pem"), "-keyfile", p("ca/key.pem"), "-gencrl", "-out", p("empty.crl")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    exd.mLoadSignatura();
    bool focus = false;
    EXPECT_EQ(
        exd.PCSIGNATURA->importFile(ctx, spki::kImportCert, false, prog("ca/cert.pem"), focus), 0);
    // This list has to be generated before "-revoke", since openssl lists what index.txt marks as
    // revoked at that moment.
    EXPECT_EQ(exd.PCSIGNATURA->importFile(ctx, spki::kImportCrl, false, prog("empty.crl"), focus),
              0);
    EXPECT_EQ(verify(), 0);
    // Revoked: the new list is imported and the same signature fails.
    r = openssl({"ca", "-engine", "gost", "-batch", "-config", p("ca.cnf"), "-cert",
                 p("ca/cert.pem"), "-keyfile", p("ca/key.pem"), "-revoke", p("s/cert.pem")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // "-revoke" only marks the certificate in index.txt. The verifier learns of it through a list,
    // so a second "-gencrl" is needed.
    r = openssl({"ca", "-engine", "gost", "-batch", "-config", p("ca.cnf"), "-cert",
                 p("ca/cert.pem"), "-keyfile", p("ca/key.pem"), "-gencrl", "-out",
                 p("revoked.crl")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The list imported earlier is removed first. It is still within its 30 days and names nobody,
    // so only the new list may be left to decide the answer.
    for (const auto& e : sfs::directory_iterator(dir / "a" / "store"))
        if (e.path().extension() == ".crl")
            sfs::remove(e.path());
    EXPECT_EQ(exd.PCSIGNATURA->importFile(ctx, spki::kImportCrl, false, prog("revoked.crl"), focus),
              0);
    // A revoked signer gives the same code as an unknown one. The successful check in between is
    // what shows that revocation, and not a lack of trust, is the reason here.
    EXPECT_EQ(verify(), spki::kErrUntrusted);
    exd.mFreeContext(ctx);
}

// The rule under test: the output buffer holds either a whole signature or an empty string. A
// caller that overlooks the return value must not find cut text or the signature of an earlier
// message.
TEST_F(Signatura, SetSign64FailsWholeAndNeverLeavesAnEarlierSignature) {
    int32_t ctx = open("a");
    ASSERT_NE(ctx, 0);
    std::vector<char> big(4096);
    ASSERT_EQ(exd.mSetSign64(ctx, data.data(), 100, 1, big.data(), big.size()), 0);
    std::string first = big.data();
    EXPECT_GT(first.size(), 1024u);
    // The test window's 1,024 characters: too small for it, so nothing at all.
    std::vector<char> small(1024, 'x');
    ui.clear();
    EXPECT_EQ(exd.mSetSign64(ctx, data.data(), 100, 1, small.data(), small.size()), -1);
    EXPECT_EQ(small[0], 0);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Подпись не выполнена");
    exd.mFreeContext(ctx);
    // A context without access to the secret key: the signature fails, the old text goes.
    int32_t noKey = open("a", cEXD_Signatura::kNoLdap | cEXD_Signatura::kNoSecretKey);
    ui.clear();
    // big still holds the signature from the first call, so the zero in big[0] shows that it was
    // wiped.
    EXPECT_EQ(exd.mSetSign64(noKey, data.data(), 100, 1, big.data(), big.size()), -1);
    EXPECT_EQ(big[0], 0);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("Подпись не выполнена! Ошибка 5"), std::string::npos);
    // The vendor's own signature form is refused, not faked.
    EXPECT_EQ(exd.mSetSign64(noKey, data.data(), 100, 0, big.data(), big.size()), -1);
    exd.mFreeContext(noKey);
}

// The list joins the own certificate and the store, working one first, without duplicates. The
// rows must stay usable after the library's find result has been released.
TEST_F(Signatura, ManagerListsTheContextsCertificatesWithTheWorkingOneMarked) {
    makeCert("b", "Bank B", "digitalSignature", kOidCbr);
    toStore("b/cert.pem", "a", "b.pem");
    toStore("a/cert.pem", "a", "a-copy.pem"); // the own certificate again: listed once
    cSignatura s;
    ASSERT_EQ(s.mInit(), 0);
    Queue<QSPKI_CERTLIST> list;
    int32_t ctx = 0;
    // The second round passes a filled list and a live context, as a refresh does. Two records
    // afterwards mean that the list was rebuilt; appending would have given four.
    for (int refresh = 0; refresh < 2; ++refresh)
        s.mLoadContext(list, ctx, cEXD_Signatura::kNoLdap, prog("a/store/local.gdbm"),
                       prog("a/local.pse"));
    ASSERT_NE(ctx, 0);
    ASSERT_EQ(list.records(), 2u);
    const QSPKI_CERTLIST& w = list[1];
    EXPECT_EQ(w.FWORKING, 1);
    EXPECT_EQ(w.SZDESC.str(), "Рабочий");
    EXPECT_EQ(w.LICON, 3);
    EXPECT_EQ(w.GSUBJECT_SZCOMMONNAME.str(), "Bank A");
    EXPECT_EQ(w.GSUBJECT_SZSTATE.str(), "Moscow");
    EXPECT_EQ(w.GSUBJECT_SZCOUNTRYCODE.str(), "RU");
    EXPECT_EQ(list[2].FWORKING, 0);
    EXPECT_EQ(list[2].LICON, 0);
    // The view's data outlives the find result it came from.
    ASSERT_TRUE(list[2].DATA);
    // The temporary certificate lives until the end of the whole expression, so the pointer from
    // get() is still valid inside certToDer.
    EXPECT_EQ(list[2].DATA->encoded,
              gost::certToDer(gost::certFromBytes(test::readFile(dir / "b/cert.pem")).get()));
    ASSERT_EQ(list[2].DATA->extKeyUsages.size(), 1u);
    EXPECT_EQ(list[2].DATA->extKeyUsages[0], kOidCbr);
    EXPECT_EQ(list[2].DATA->hash, hashOf("b/cert.pem"));
    // Own-only: every record is working.
    Queue<QSPKI_CERTLIST> own;
    s.mFillCertList(ctx, own, true);
    ASSERT_EQ(own.records(), 1u);
    EXPECT_EQ(own[1].FWORKING, 1);
    // The list is freed while its context still exists. mFreeContext then sets the caller's
    // variable to 0, so a stale context cannot be used again by accident.
    s.mFreeCertList(list, ctx);
    s.mFreeContext(ctx);
    EXPECT_EQ(ctx, 0);

    // A key set that does not exist: two messages and an empty list.
    ui.clear();
    s.mLoadContext(list, ctx, 4, prog("none/local.gdbm"), prog("none/local.pse"));
    EXPECT_EQ(list.records(), 0u);
    // The two messages come from one failure: the first gives the attempt and error 3, the second
    // says that there is no context to list.
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_NE(ui.boxes()[0].text.find("НЕуспешно! Ошибка 3"), std::string::npos);
    EXPECT_NE(ui.boxes()[0].text.find("Контекст Сигнатуры не создан|Ключи  в слот"),
              std::string::npos);
    EXPECT_EQ(ui.boxes()[0].caption, "Ошибка СКЗИ");
    EXPECT_EQ(ui.boxes()[1].caption, "Ошибка СКЗИ");
    EXPECT_EQ(
        ui.boxes()[1].text,
        "Контекст Сигнатуры не создан: ключи не загружены.||Подробности: Err - get context 3");
}

TEST_F(Signatura, NamesTimesAndFileNames) {
    cSignatura s;
    GSPKI_RDN r;
    s.mParseRDN("CN=Иванов, O=Банк, OU=ИТ, L=Москва, ST=Московская, C=RU", r);
    EXPECT_EQ(r.SZCOMMONNAME.str(), "Иванов");
    EXPECT_EQ(r.SZORGANIZATION.str(), "Банк");
    EXPECT_EQ(r.SZORGANIZATIONUNIT.str(), "ИТ");
    EXPECT_EQ(r.SZCITY.str(), "Москва");
    EXPECT_EQ(r.SZSTATE.str(), "Московская");
    EXPECT_EQ(r.SZCOUNTRYCODE.str(), "RU");
    EXPECT_TRUE(r.SZEMAIL.empty());
    EXPECT_TRUE(r.SZTITLE.empty());
    ui.clear();
    // Names are split at commas, so the organization ends at the first one, and the rest, having
    // no tag, is dropped in silence. DC is passed over too, S counts as the state just like ST,
    // and SN alone is reported, hence the single box.
    s.mParseRDN("O=Рога, и копыта, DC=ru, SN=Петров, S=Край", r);
    EXPECT_EQ(r.SZORGANIZATION.str(), "Рога");
    EXPECT_EQ(r.SZSTATE.str(), "Край");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Разбор имени сертификата");
    EXPECT_EQ(ui.boxes()[0].text, "Неизвестный тэг SN");
    // A part is cut at 63 characters before it is split, a tag at 15.
    ui.clear();
    s.mParseRDN("CN=" + std::string(70, 'A') + ", ABCDEFGHIJKLMNOPQRST=1", r);
    // The cut counts the tag as well: 63 characters less the three of "CN=" leave 60 letters. The
    // unknown tag of 20 letters is reported with its first 15, A to O.
    EXPECT_EQ(r.SZCOMMONNAME.str(), std::string(60, 'A'));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Неизвестный тэг ABCDEFGHIJKLMNO");

    // Times are hundredths of a second since midnight plus 1, so midnight is 1 and 86399 seconds
    // give 86399 * 100 + 1 = 8639901. Second -1 must fall on the last second of the day before,
    // which division rounding towards zero would get wrong.
    struct Case {
        int32_t seconds;
        int y, m, d;
        int32_t time;
    };
    for (Case c : {Case{0, 1970, 1, 1, 1}, Case{86399, 1970, 1, 1, 8639901},
                   Case{-1, 1969, 12, 31, 8639901}}) {
        int32_t date = 0, time = 0;
        cSignatura::mUnixTime2DateTime(c.seconds, date, time);
        EXPECT_EQ(date, dateFromYmd(c.y, c.m, c.d)) << c.seconds;
        EXPECT_EQ(time, c.time) << c.seconds;
    }

    // A subject never becomes a path.
    EXPECT_EQ(cSignatura::certFileName("CN=..\\..\\etc/passwd, O=A:B"),
              "..\\CN=.._.._etc_passwd, O=A_B.cer");
    // A name made up of dots and a separator comes down to one underscore, and an empty subject
    // gets a fixed name, so there is a usable file name in both cases.
    EXPECT_EQ(cSignatura::certFileName("../.."), "..\\_.cer");
    EXPECT_EQ(cSignatura::certFileName(""), "..\\certificate.cer");
    Queue<QSPKI_CERTLIST> list;
    QSPKI_CERTLIST w;
    w.FWORKING = 1;
    w.GSUBJECT_SZCOMMONNAME = "..\\x/y";
    w.GSUBJECT_SZCOUNTRYCODE = "RU";
    // Only the tail from "\NewRequest\" on is compared, because the folder before it depends on
    // where the test runs. With no working record the name part stays empty.
    EXPECT_EQ(cSignatura::requestFileName(list).substr(
                  cSignatura::requestFileName(list).rfind("\\NewRequest\\")),
              "\\NewRequest\\.pse");
    list.add(w);
    std::string name = cSignatura::requestFileName(list);
    // Fields without a value keep their tag, so the name has the same six parts for any subject;
    // separators inside the common name become underscores.
    EXPECT_EQ(name.substr(name.rfind("\\NewRequest\\")),
              "\\NewRequest\\CN=.._x_y,OU=,O=,L=,ST=,C=RU.pse");

    // The extension decides, in capitals as well: report.XML becomes .ubf and sets the flag,
    // data.bin becomes .enc. The flag is still true before the second call, which shows that it is
    // cleared and not just left alone.
    bool envelope = false;
    EXPECT_EQ(cSignatura::encryptOutputName("C:\\in\\report.XML", envelope), "C:\\in\\report.ubf");
    EXPECT_TRUE(envelope);
    EXPECT_EQ(cSignatura::encryptOutputName("C:\\in\\data.bin", envelope), "C:\\in\\data.enc");
    EXPECT_FALSE(envelope);
    EXPECT_EQ(cSignatura::importTitle(16), "Обновление объектов");
    EXPECT_EQ(cSignatura::importTitle(2), "Импорт");
}

// Follows an own certificate through its life: imports into the store, a request with a new key
// pair, the issued certificate taking over, and a revocation request signed with the new key.
TEST_F(Signatura, ImportsExportsAndANewOwnCertificate) {
    test::StartFolder start(dir.str());
    exd.mLoadSignatura();
    cSignatura& s = *exd.PCSIGNATURA;
    // Remembered file names go to this ini file inside the test folder, so the checks on them
    // start from nothing.
    s.INIFILE = prog("zn_signatura.ini");
    int32_t ctx = open("a");
    bool focus = false;
    // Errors before the library: no file, a missing file.
    ui.clear();
    // Without a file name the call fails before the library is reached and sets focus, which lets
    // a window put the cursor back into the file field.
    EXPECT_NE(s.importFile(ctx, 2, false, "", focus), 0);
    EXPECT_TRUE(focus);
    EXPECT_NE(s.importFile(ctx, 2, false, prog("nothere.cer"), focus), 0);
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].text, "Не задан файл");
    EXPECT_NE(ui.boxes()[1].text.find("Указанный файл не существует "), std::string::npos);
    // The registration centre's update and a file the library rejects: its error, nothing
    // remembered.
    ui.clear();
    EXPECT_EQ(s.importFile(ctx, 16, false, prog("data.bin"), focus), spki::kErrNotSupported);
    EXPECT_EQ(s.importFile(ctx, 2, false, prog("data.bin"), focus), spki::kErrFormat);
    ASSERT_EQ(ui.boxes().size(), 2u);
    // rfind with position 0 can match only at the very start, so the result 0 means "begins with
    // this text".
    EXPECT_EQ(ui.boxes()[0].text.rfind("Файл " + prog("data.bin") + " не импортирован.||"
                                       "Подробности: Ошибка mVCERT_ImportFile 6 ",
                                       0),
              0u)
        << ui.transcript();
    // The key is SPKI_Import followed by the import kind. It has to be empty still, because a file
    // is remembered only after a successful import.
    EXPECT_EQ(ini::getString(s.INIFILE.view(), "Signatura", "SPKI_Import2"), "");
    // A certificate imported: remembered, then listed.
    makeCert("b", "Bank B", "digitalSignature", "");
    EXPECT_EQ(s.importFile(ctx, 2, false, prog("b/cert.pem"), focus), 0);
    EXPECT_EQ(s.lastImportFile(2), prog("b/cert.pem"));
    // PKCS#7 objects: a certificate bundle made by openssl.
    makeCert("c", "Bank C", "digitalSignature", "");
    auto r = openssl({"crl2pkcs7", "-nocrl", "-certfile", p("c/cert.pem"), "-outform", "DER",
                      "-out", p("c.p7b")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(s.importFile(ctx, 32, false, prog("c.p7b"), focus), 0);
    Queue<QSPKI_CERTLIST> list;
    s.mFillCertList(ctx, list, false);
    // The own certificate, Bank B from the single file and Bank C from the bundle.
    EXPECT_EQ(list.records(), 3u);

    // A key-pair request: a PKCS#10 request openssl accepts, for the working subject.
    s.mFillCertList(ctx, list, true);
    std::string req = cSignatura::requestFileName(list);
    ui.clear();
    EXPECT_EQ(s.exportFile(ctx, 4, false, false, true, req, focus), 0);
    ASSERT_TRUE(fs::exists(req)) << req;
    // "-verify" checks the request's signature against the public key inside it, which proves that
    // the request was signed with the matching new key.
    auto v = openssl(
        {"req", "-engine", "gost", "-verify", "-noout", "-in", fs::toPosix(req), "-subject"});
    EXPECT_EQ(v.exitCode, 0) << v.err;
    EXPECT_NE(v.out.find("CN = Bank A"), std::string::npos) << v.out;
    // Into an existing file: refused before the library.
    EXPECT_NE(s.exportFile(ctx, 4, false, false, true, req, focus), 0);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("Указанный файл уже существует "), std::string::npos);
    // The certificate issued for the request becomes the working one with its new key.
    r = openssl({"x509", "-req", "-engine", "gost", "-in", fs::toPosix(req), "-CA", p("a/cert.pem"),
                 "-CAkey", p("a/key.pem"), "-set_serial", "77", "-days", "10", "-out",
                 p("new.pem")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Read before the import, which replaces the file; otherwise there would be nothing to compare
    // with.
    std::string oldKey = test::readFile(dir / "a/key.pem");
    // The import of kind 8 puts the new key in place of a/key.pem. The request's key file must not
    // remain, and others may not read the new one.
    EXPECT_EQ(s.importFile(ctx, 8, false, prog("new.pem"), focus), 0);
    EXPECT_NE(test::readFile(dir / "a/key.pem"), oldKey);
    EXPECT_FALSE(sfs::exists(dir / "a/request.key"));
    EXPECT_EQ(sfs::status(dir / "a/key.pem").permissions() & sfs::perms::others_read,
              sfs::perms::none);
    std::vector<char> sig(4096);
    // Signing again shows that the new certificate and the new key are in use together in the
    // context that was already open.
    EXPECT_EQ(exd.mSetSign64(ctx, "x", 1, 1, sig.data(), sig.size()), 0);
    // A certificate for another key is not taken as our own.
    EXPECT_EQ(s.importFile(ctx, 8, false, prog("b/cert.pem"), focus), spki::kErrKeyMismatch);
    // The revocation request: signed by the working key, in PEM.
    EXPECT_EQ(s.exportFile(ctx, 8, false, false, false, prog("revoke.p7"), focus), 0);
    // "-noverify" skips only the check of the signer's certificate chain; the signature itself is
    // still verified. The content is inside the message, so no "-content" is needed.
    auto rv = openssl({"cms", "-verify", "-engine", "gost", "-in", p("revoke.p7"), "-inform", "PEM",
                       "-noverify", "-out", p("revoke.txt")});
    EXPECT_EQ(rv.exitCode, 0) << rv.err;
    EXPECT_NE(test::readFile(dir / "revoke.txt").find("Запрос на отзыв"), std::string::npos);
    exd.mFreeContext(ctx);
}

// Profiles are written, read back and compared, and the file is also given to xmllint so that its
// well-formedness does not rest on our own parser.
TEST_F(Signatura, ProfileFileRoundTripEscapedAndReadableByXmllint) {
    test::StartFolder start(dir.str());
    exd.mInit();
    exd.SZSPKI_PROFILES = prog("EXD_Profiles.xml");
    QSPKI_PROFILE a = exd.newProfile(0);
    EXPECT_EQ(a.ID, 1);
    // Holds the characters that XML must escape, and the 70 letters alone exceed the 64 that are
    // kept when the profile is read back.
    a.SZNAME = "Банк \"Рога & Копыта\" <ЦБ> " + std::string(70, 'x');
    a.GKEYSET.SZPSE = "C:\\keys\\local.pse";
    a.GKEYSET.SZGDBM = "C:\\keys\\local.gdbm";
    a.GKEYSET.FLAGINIT =
        static_cast<int32_t>(cEXD_Signatura::flagInitFromBoxes(false, false, false, true));
    a.LFLAG = cEXD_Signatura::kActive | cEXD_Signatura::kLoadAtStart;
    exd.applyProfile(1, 0, a);
    QSPKI_PROFILE b = exd.newProfile(0);
    b.SZNAME = "Второй";
    b.GKEYSET.TYPE = "";
    exd.applyProfile(1, 0, b);
    std::string xml = test::readFile(dir / "EXD_Profiles.xml");
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n", 0), 0u);
    // The flags are written as a signed decimal: 0xF0000004 is 4026531844, and less 2^32 that
    // gives -268435452. Reading must restore the same 32 bits, which is checked below as unsigned.
    EXPECT_NE(xml.find("FlagINIT=\"-268435452\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("&quot;"), std::string::npos);
    auto lint = test::run({"xmllint", "--noout", p("EXD_Profiles.xml")});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    ASSERT_EQ(exd.PQSPKI_PROFILES->records(), 2u);
    const QSPKI_PROFILE& r = (*exd.PQSPKI_PROFILES)[1];
    EXPECT_EQ(r.SZNAME.str(), a.SZNAME.str().substr(0, 64));
    EXPECT_EQ(r.GKEYSET.SZPSE.str(), "C:\\keys\\local.pse");
    EXPECT_EQ(static_cast<uint32_t>(r.GKEYSET.FLAGINIT), 0xF0000004u);
    EXPECT_EQ(r.LFLAG, 3);
    // An empty type comes back empty and is not replaced by a default.
    EXPECT_EQ((*exd.PQSPKI_PROFILES)[2].GKEYSET.TYPE.str(), "");

    // Values as child elements; a profile without ID dropped.
    test::writeFile(dir / "EXD_Profiles.xml",
                    "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<ProFileList "
                    "Version=\"1\"><ProFile><ID>7</ID><Name>Seven</Name><Flag>1</Flag>"
                    "<KeySet Type=\"EXD\"><PSE>p</PSE><FlagINIT>5</FlagINIT></KeySet></ProFile>"
                    "<Bogus/><ProFile Name=\"none\"/></ProFileList>");
    ui.clear();
    exd.mLoadProfiles(true);
    // Only the unknown element is reported. The profile without an ID is dropped without a
    // message, so one box and one record remain.
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].text, "Неизвестный элемент файла профилей Bogus: он "
                                  "пропущен.||Подробности: ProFileList|Bogus");
    ASSERT_EQ(exd.PQSPKI_PROFILES->records(), 1u);
    EXPECT_EQ((*exd.PQSPKI_PROFILES)[1].ID, 7);
    EXPECT_EQ((*exd.PQSPKI_PROFILES)[1].SZNAME.str(), "Seven");
    EXPECT_EQ((*exd.PQSPKI_PROFILES)[1].GKEYSET.SZPSE.str(), "p");
    EXPECT_EQ((*exd.PQSPKI_PROFILES)[1].GKEYSET.FLAGINIT, 5);
    // Deleting the last profile deletes the file.
    exd.applyProfile(3, 1, QSPKI_PROFILE{});
    // The delete call above names row 1 of the list, not the profile's ID, which is 7 here.
    EXPECT_FALSE(sfs::exists(dir / "EXD_Profiles.xml"));
}

// The binding is all or nothing: either every name in kNames resolves or the library is let go and
// later calls fail with a message instead of jumping through a null pointer.
TEST_F(Signatura, BindingRefusesALibraryWithoutEveryEntry) {
    cSPKI1 b;
    EXPECT_EQ(b.mInit(), 0);
    // A second mInit is harmless and reports success again, as does a second mKill below.
    EXPECT_EQ(b.mInit(), 0);
    EXPECT_EQ(b.DLLNAME.str(), "spki1.dll");
    // The last slot of the table is filled, so the loading loop ran to its end.
    EXPECT_NE(b.FA[cSPKI1::kEntries - 1], nullptr);
    b.mKill();
    EXPECT_EQ(b.mKill(), 0);
    EXPECT_EQ(b.FA[0], nullptr);

    // The same library without VCERT_UpdateCRLs.
    std::vector<std::pair<std::string, void*>> entries;
    dyn::Handle real = dyn::loadLibrary("spki1.dll");
    // Copies every entry but one from the real library, so the refusal can only be due to the name
    // left out.
    for (const char* n : cSPKI1::kNames)
        if (std::string(n) != "VCERT_UpdateCRLs")
            entries.emplace_back(n, dyn::getProcAddress(real, n));
    dyn::freeLibrary(real);
    dyn::registerStandIn("spki1_partial.dll", entries);
    cSPKI1 p;
    p.DLLNAME = "spki1_partial.dll";
    ui.clear();
    // The failed load also resets DLLHANDLE, so no half-bound library stays behind.
    EXPECT_EQ(p.mInit(), -2);
    EXPECT_EQ(p.DLLHANDLE, nullptr);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Ошибка библиотеки СКЗИ");
    EXPECT_EQ(ui.boxes()[0].text,
              "В библиотеке spki1_partial.dll нет функции VCERT_UpdateCRLs: действие не "
              "выполнено.||Подробности: Function \"VCERT_UpdateCRLs\"wasn't found in "
              "spki1_partial.dll");
    int32_t ctx = 0;
    // Calling an entry of the unloaded binding returns -99 and names the function in a box. The
    // context variable starts at 0, the value for no context.
    EXPECT_EQ(p.mVCERT_InitializeEx(1, nullptr, &ctx), -99);
    EXPECT_NE(ui.boxes().back().text.find("VCERT_InitializeEx"), std::string::npos);

    // Base64 both ways, blanks and line ends skipped; damage refused.
    cSPKI1 s;
    ASSERT_EQ(s.mInit(), 0);
    std::string bytes = test::randomBytes(1000, 9);
    // One character more than the encoded length, for the closing zero.
    std::vector<char> text(static_cast<std::size_t>(spki::encodedLength(1000)) + 1);
    int32_t n = s.mVCERT_EncodeMem(text.data(), reinterpret_cast<uint8_t*>(bytes.data()), 1000);
    EXPECT_EQ(n, spki::encodedLength(1000));
    // Breaks the text after 76 characters, the usual line length of Base64 in mail. The two extra
    // characters must not count towards the decoded 1,000 bytes.
    std::string wrapped(text.data(), 76);
    wrapped += "\r\n";
    wrapped += std::string(text.data() + 76);
    std::vector<uint8_t> back(wrapped.size());
    EXPECT_EQ(s.mVCERT_DecodeMem(back.data(), wrapped.data(), static_cast<int32_t>(wrapped.size())),
              1000);
    EXPECT_EQ(std::memcmp(back.data(), bytes.data(), 1000), 0);
    // Empty input is valid and gives 0 bytes; damage gives a negative number, so a caller can tell
    // the two apart. The "!" is outside the Base64 alphabet.
    EXPECT_EQ(s.mVCERT_DecodeMem(back.data(), "", 0), 0);
    EXPECT_LT(s.mVCERT_DecodeMem(back.data(), "ab!d", 4), 0);
    EXPECT_FALSE(s.mGetErrorText(spki::kErrUntrusted).empty());
}

} // namespace
} // namespace tq
