// A transport-server client over real GOST keys made by the openssl tool: a bank key set whose
// certificate signs authentication and protection codes and receives encrypted messages, a
// stranger whose certificate is in the bank's store without the signing usage, and a profile
// list naming them.
#pragma once

#include "crypto/signatura/spki1.h"
#include "net/svk/svk.h"
#include "platform/base64.h"
#include "platform/crypto/gost.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace tq::test {

// The client's default OIDs: signing of KA and ZK, and the recipient of encrypted messages.
inline constexpr const char* kOidSign = "1.3.6.1.4.1.3670.5.10.15";
inline constexpr const char* kOidRecipient = "1.3.6.1.4.1.3670.5.10.8";
// Of the OIDs here, the stranger's certificate carries only the recipient one; the bank's carries
// all four.
inline constexpr const char* kOidSed = "1.3.6.1.4.1.3670.5.10.322";
inline constexpr const char* kOidCos = "1.3.6.1.4.1.3670.5.10.28";

// gtest builds a new fixture for each test, so every test gets its own folder, keys and client,
// and may rewrite the profiles or delete them.
class SvkKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ui.allowAll();
        std::string why;
        ASSERT_TRUE(gost::init(&why)) << why;
        // Has to exist before the first makeCert, because openssl() points OPENSSL_CONF at it.
        writeFile(dir / "tq.cnf", gost::configText());
        // The order of the OIDs matters: a test expects the signer's role to come from the last
        // usage that matches, so the signing OID stands first.
        makeCert("bank", "Bank", "digitalSignature,keyEncipherment",
                 std::string(kOidSign) + "," + kOidRecipient + "," + kOidSed + "," + kOidCos);
        // The key usage equals the bank's, so a refused code of the stranger comes down to the
        // extended usage alone.
        makeCert("stranger", "Stranger", "digitalSignature,keyEncipherment", kOidRecipient);
        std::filesystem::create_directories(dir / "bank" / "store");
        std::filesystem::copy_file(dir / "bank" / "cert.pem", dir / "bank" / "store" / "bank.pem");
        std::filesystem::copy_file(dir / "stranger" / "cert.pem",
                                   dir / "bank" / "store" / "stranger.pem");
        std::filesystem::create_directories(dir / "stranger" / "store");
        std::filesystem::copy_file(dir / "stranger" / "cert.pem",
                                   dir / "stranger" / "store" / "stranger.pem");
        writeProfiles();
        svk.INIFILE = fs::fromPosix((dir / "zn_UFEBC.ini").string());
        ASSERT_EQ(svk.mInit(0), 0);
        svk.SZBIC = "044525999";
    }
    // gtest calls this even when an assertion in SetUp failed, so mKill can run on a client that
    // never got through mInit.
    void TearDown() override { svk.mKill(); }

    // Going through env sets the variable for the child process only; the test's own environment
    // stays as it was.
    RunResult openssl(std::vector<std::string> args) {
        std::vector<std::string> argv = {"env", "OPENSSL_CONF=" + p("tq.cnf"), "openssl"};
        argv.insert(argv.end(), args.begin(), args.end());
        return run(argv);
    }
    std::string p(const std::string& name) const { return (dir / name).string(); }
    // For paths the client reads, in its fields or the profile file; p() serves the tools and the
    // test's own file access.
    std::string prog(const std::string& name) const { return fs::fromPosix(p(name)); }

    void makeCert(const std::string& name, const std::string& cn, const std::string& usage,
                  const std::string& eku) {
        std::filesystem::create_directories(dir / name);
        // The certificate is self-signed, and -nodes leaves the key unencrypted so that no
        // passphrase is asked for. The 30 days keep it inside the month in which the expiry test
        // expects a warning.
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
                          p(name + "/key.pem"),
                          "-out",
                          p(name + "/cert.pem"),
                          "-days",
                          "30",
                          "-subj",
                          "/C=RU/O=" + cn + "/CN=" + cn,
                          "-addext",
                          "keyUsage=" + usage,
                          "-addext",
                          "extendedKeyUsage=" + eku});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    // Profile 3: the bank ("KBRN", variant 3: control key set for the KA). Profile 5: the
    // stranger's keys under a "KBR" profile.
    void writeProfiles() {
        // The fixture creates neither local.pse nor local.gdbm: what exists is the folders they
        // point into, with key.pem and cert.pem in the first and the store's certificates in the
        // second.
        auto ks = [&](const char* el, const char* type, const std::string& who) {
            return std::string("    <") + el + " Type=\"" + type + "\" PSE=\"" +
                   prog(who + "/local.pse") + "\" GDBM=\"" + prog(who + "/store/local.gdbm") +
                   "\" LDAP=\"\" FlagINIT=\"13\" Flag=\"0\">\r\n    </" + el + ">\r\n";
        };
        // Tests rely on the order and the gap in the IDs: record 1 is ID 3, record 2 is ID 5, and
        // the next free ID is 6. The differing Flag values decide which profile is loaded at
        // start.
        std::string t = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n"
                        "<ProFileList Version=\"1\">\r\n"
                        "  <ProFile ID=\"3\" Name=\"Bank\" KeysSetType=\"KBRN\" VZ=\"3\" "
                        "Flag=\"3\">\r\n" +
                        ks("KeySet_Processing", "Processing", "bank") +
                        ks("KeySet_Control", "Control", "bank") +
                        ks("KeySet_ARMKBRN", "ARMKBRN", "bank") +
                        "  </ProFile>\r\n"
                        "  <ProFile ID=\"5\" Name=\"Stranger\" KeysSetType=\"KBR\" VZ=\"1\" "
                        "Flag=\"1\">\r\n" +
                        ks("KeySet_Processing", "Processing", "stranger") +
                        "  </ProFile>\r\n"
                        "</ProFileList>\r\n";
        writeFile(dir / "SPKI_Profiles.xml", t);
    }

    // The envelope with one byte of its encrypted object changed: the length of the content's
    // GOST 28147-89 parameter-set OID one short (what a changed Base64 character can do).
    std::string withDamagedParamSet(const std::string& envelope) {
        const std::size_t a = envelope.find("<sen:Object>"), b = envelope.find("</sen:Object>");
        // ASSERT macros need a void function, so a failure is recorded here and the envelope goes
        // back unchanged.
        EXPECT_TRUE(a != std::string::npos && b != std::string::npos);
        if (a == std::string::npos || b == std::string::npos)
            return envelope;
        const std::size_t from = a + std::strlen("<sen:Object>");
        std::string der;
        EXPECT_TRUE(decodeBase64(envelope.substr(from, b - from), der, {.skip = "\r\n\t "}));
        // The search text holds no zero byte, which would end the literal early.
        const std::size_t at = der.find("\x06\x06\x2A\x85\x03\x02\x02\x15\x30");
        EXPECT_NE(at, std::string::npos);
        if (at == std::string::npos)
            return envelope;
        // From the match: 8 bytes of OID, 2 of SEQUENCE header, 2 of OCTET STRING header and an
        // 8-byte IV make 20, where the next OID's tag stands.
        EXPECT_EQ(der[at + 20], '\x06');
        // Only the length byte changes, say 7 to 6; the total size and the enclosing lengths stay
        // the same.
        --der[at + 21];
        // Base64 takes 4 characters per 3 bytes, so doubling leaves room for line breaks: 300
        // bytes need 400 characters and get 608.
        std::string b64(der.size() * 2 + 8, '\0');
        int32_t n =
            svk.PCSPKI1->mVCERT_EncodeMem(b64.data(), reinterpret_cast<const uint8_t*>(der.data()),
                                          static_cast<int32_t>(der.size()));
        b64.resize(static_cast<std::size_t>(n > 0 ? n : 0));
        return envelope.substr(0, from) + b64 + envelope.substr(b);
    }

    // Whether a message box showed the text (CP1251).
    bool shown(const std::string& part) const {
        // Looks through all boxes since the last ui.clear(), so a test clears first when an
        // earlier message could match.
        for (const Box& b : ui.boxes())
            if (b.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Declaration order counts: start needs dir already built, and destruction runs backwards, so
    // the client goes before the UI and the folder.
    TempDir dir;
    StartFolder start{dir.str()};
    ScriptedUi ui;
    cSVK svk;
};

} // namespace tq::test
