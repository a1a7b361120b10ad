// The CryptoAPI binding over our stand-in: stores as folders, certificate information,
// PKCS#7 with trust, encryption through the personal store.
#include "crypto/cryptoapi/crypt32.h"
#include "platform/codepage.h"
#include "platform/crypto/gost.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <memory>

namespace tq {
namespace {

class Crypt32 : public ::testing::Test {
protected:
    void SetUp() override {
        ui.allowAll();
        old = setUi(&ui);
        capi::setCryptoRoot(fs::fromPosix(dir.str()) + "\\");
        for (const char* who : {"bank", "peer", "stranger"})
            ASSERT_EQ(test::tqtool({"gost-keygen", (dir / "keys" / who).string()}).exitCode, 0);
        auto copy = [&](const char* who, const char* store, bool key) {
            test::writeFile(dir / store / (std::string(who) + ".pem"),
                            test::readFile(dir / "keys" / who / "cert.pem"));
            if (key)
                test::writeFile(dir / store / (std::string(who) + ".key"),
                                test::readFile(dir / "keys" / who / "key.pem"));
        };
        copy("bank", "MY", true);
        copy("peer", "AddressBook", false);
        copy("bank", "ROOT", false);
        copy("peer", "ROOT", false);
        copy("stranger", "MY", true); // a key of ours whose certificate nobody trusts
        ASSERT_EQ(c.mInit(), 0);
    }
    void TearDown() override {
        c.mKill();
        setUi(old);
    }
    cCrypt32::Cert find(const char* store, std::string_view name) {
        Queue<tqCertList> q;
        c.mListCertStore(q, capi::kProvSystemA, capi::kCurrentUser, "", false, store);
        for (const auto& r : q)
            if (r.SZNAME.view().find(name) != std::string_view::npos)
                return c.mFindCertBySN(r.LCERT_STORE_PROV, r.LLOCATION, r.SZSERIALNUMBER.view(), "",
                                       store);
        return nullptr;
    }
    test::ScriptedUi ui;
    UiPort* old = nullptr;
    test::TempDir dir;
    cCrypt32 c;
};

TEST_F(Crypt32, CertificateInformationAndStoreLists) {
    Queue<tqCertList> my;
    EXPECT_EQ(c.mListCertMY(my), 2);
    EXPECT_FALSE(my[1].SZCONTAINER.empty());
    Queue<tqCertList> book;
    EXPECT_EQ(c.mListCertAddressBook(book), 1);
    EXPECT_EQ(book[1].SZNAME, "TQ test peer");
    EXPECT_EQ(book[1].SZCONTAINER, "");
    cCrypt32::Cert bank = find("MY", "bank");
    ASSERT_TRUE(bank);
    auto g = std::make_unique<GCMI>();
    c.mGetCertInfo(bank, *g);
    EXPECT_EQ(g->LVERSION, 3);
    EXPECT_EQ(g->SZSERIALNUMBER.size(), 8u);
    EXPECT_EQ(g->SZALGORITHMOID, "1.2.643.7.1.1.1.1");
    EXPECT_EQ(g->SZSUBJECT, "O=TQ, CN=TQ test bank"); // the encoding puts CN first
    EXPECT_EQ(g->HXSHA1_HASH.size(), 40u);
    EXPECT_EQ(g->SZCONTAINER, "bank");
    EXPECT_GT(g->DDATE2, g->DDATE1);
    c.mCertFreeCertificateContext(bank);
    // Two certificates of a store with one serial number: a lookup by serial alone is refused.
    test::writeFile(dir / "ROOT" / "again.pem", test::readFile(dir / "keys/bank/cert.pem"));
    EXPECT_EQ(c.mFindCertBySN(capi::kProvSystemA, capi::kCurrentUser, g->SZSERIALNUMBER.view(), "",
                              "ROOT"),
              nullptr);
    EXPECT_NE(ui.transcript().find(cp1251ToUtf8("нескольких сертификатов")), std::string::npos);
}

TEST_F(Crypt32, TheSystemStoresOfAFreshWorkstationAreThereEmpty) {
    const std::string fresh = fs::fromPosix((dir / "fresh").string()) + "\\";
    capi::setCryptoRoot(fresh);
    ui.clear();
    Queue<tqCertList> q;
    EXPECT_EQ(c.mListCertMY(q), 0);
    EXPECT_EQ(c.mListCertAddressBook(q), 0);
    c.mListCertStore(q, capi::kProvSystemA, capi::kLocalMachine, "", false, "ROOT");
    EXPECT_TRUE(q.empty());
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    EXPECT_TRUE(fs::isDir(fresh + "MY"));
    EXPECT_TRUE(fs::isDir(fresh + "AddressBook"));
    EXPECT_TRUE(fs::isDir(fresh + "LocalMachine\\ROOT"));
    // A store of another name is opened only when it was made.
    c.mListCertStore(q, capi::kProvSystemA, capi::kCurrentUser, "", false, "Banks");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("Error open System Store"), std::string::npos);
    EXPECT_NE(ui.boxes()[0].text.find("Код:2"), std::string::npos);
    EXPECT_FALSE(fs::isDir(fresh + "Banks"));
}

TEST_F(Crypt32, DetachedSignaturesVerifyOnlyAgainstTrust) {
    cCrypt32::Cert bank = find("MY", "bank");
    cCrypt32::Cert stranger = find("MY", "stranger");
    ASSERT_TRUE(bank && stranger);
    std::string data = test::randomBytes(100000, 5), sig, sig2;
    ASSERT_EQ(c.mCryptSignMessage(bank, data, true, sig), 1);
    cCrypt32::Cert signer = nullptr;
    EXPECT_NE(c.mCryptVerifyDetachedMessageSignature(sig, data, &signer), 0);
    ASSERT_TRUE(signer);
    auto g = std::make_unique<GCMI>();
    c.mGetCertInfo(signer, *g);
    EXPECT_EQ(g->SZFIO, "TQ test bank");
    c.mCertFreeCertificateContext(signer);
    std::string changed = data;
    changed[5] ^= 1;
    EXPECT_EQ(c.mCryptVerifyDetachedMessageSignature(sig, changed, &signer), 0);
    EXPECT_EQ(signer, nullptr);
    // A self-made certificate proves nothing: not in the stores' trust.
    ASSERT_EQ(c.mCryptSignMessage(stranger, data, true, sig2), 1);
    EXPECT_EQ(c.mCryptVerifyDetachedMessageSignature(sig2, data, &signer), 0);
    c.mCertFreeCertificateContext(bank);
    c.mCertFreeCertificateContext(stranger);
}

TEST_F(Crypt32, EncryptionThroughThePersonalStoreAndSignedEnvelopes) {
    cCrypt32::Cert bank = find("MY", "bank");
    ASSERT_TRUE(bank);
    // A 6-byte file makes an envelope far larger than three times its size.
    std::string env, back;
    ASSERT_EQ(c.mEncryptBuff(bank, bank, "abcdef", env), 1);
    EXPECT_GT(env.size(), 18u);
    ASSERT_EQ(c.mDecryptBuff(env, back, 0), 1);
    EXPECT_EQ(back, "abcdef");
    // Signed by the peer (trusted in "AddressBook"), encrypted for us: flag 1 unwraps.
    gost::Pkey peerKey = gost::keyFromPem(test::readFile(dir / "keys/peer/key.pem"));
    gost::Cert peerCert = gost::certFromBytes(test::readFile(dir / "keys/peer/cert.pem"));
    gost::Cert bankCert = gost::certFromBytes(test::readFile(dir / "keys/bank/cert.pem"));
    std::string signedMsg, sealed;
    ASSERT_TRUE(gost::cmsSign(peerCert.get(), peerKey.get(), "payload", false, signedMsg));
    ASSERT_TRUE(gost::cmsEncrypt({bankCert.get()}, signedMsg, sealed));
    ASSERT_EQ(c.mDecryptBuff(sealed, back, 1), 1);
    EXPECT_EQ(back, "payload");
    // Flag 1 on data that is not signed fails with its message.
    ui.clear();
    EXPECT_EQ(c.mDecryptBuff(env, back, 1), 0);
    EXPECT_NE(ui.transcript().find("Bad mCryptVerifyMessageSignature"), std::string::npos);
    // File wrappers: declining the overwrite leaves the old file.
    std::string in = fs::fromPosix(dir.str()) + "\\x.txt",
                out = fs::fromPosix(dir.str()) + "\\x.enc";
    (void)fs::writeAll(in, "file body");
    (void)fs::writeAll(out, "old");
    ui.on("Внимание!", "перезаписать", BtnNo, 1);
    EXPECT_EQ(c.mEncryptFile2File(bank, bank, out, in), -2);
    std::string kept;
    (void)fs::readAll(out, kept);
    EXPECT_EQ(kept, "old");
    ui.on("Внимание!", "перезаписать", BtnYes, 2);
    EXPECT_EQ(c.mEncryptFile2File(bank, bank, out, in), 0);
    EXPECT_EQ(c.mDecryptFile2File(out, 0, in), 0);
    (void)fs::readAll(in, kept);
    EXPECT_EQ(kept, "file body");
    c.mCertFreeCertificateContext(bank);
}

TEST(Crypt32Text, HexBase64AndErrorTexts) {
    std::string b = "\x01\xA2\xFF";
    EXPECT_EQ(cCrypt32::mBuff2Hex(b, 1, 0), "FF A2 01");
    EXPECT_EQ(cCrypt32::mBuff2Hex(b, 1, 1), "01 A2 FF");
    EXPECT_EQ(cCrypt32::mBuff2Hex(b, 0, 1), "01A2FF");
    EXPECT_EQ(cCrypt32::mEncodeBase64("ab"), "YWI=");
    EXPECT_EQ(cCrypt32::mEncodeBase64("abcd"), "YWJjZA==");
    EXPECT_EQ(cCrypt32::mGetErrorText(5), "Error#: 5");
    EXPECT_EQ(cCrypt32::mGetErrorText(0x80090010), "Error#: 2148073488");
    EXPECT_EQ(cCrypt32::mGetErrorText(0x80090016).substr(0, 15), "NTE_BAD_KEYSET:");
}

} // namespace
} // namespace tq
