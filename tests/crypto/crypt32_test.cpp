// The CryptoAPI binding over our stand-in: stores as folders, certificate information,
// PKCS#7 with trust, encryption through the personal store.
#include "crypto/cryptoapi/crypt32.h"
#include "platform/codepage.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/crypto/gost.h"
#include "platform/dyn.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <memory>

namespace tq {
namespace {

// Runs the certificate-store, signing and encryption calls of cCrypt32 end to end against a
// throwaway folder in which each store is a subfolder of certificate files. The fixture makes
// three key pairs, lays them out so that each plays one part (ours and trusted, a trusted
// correspondent without a key, ours but untrusted), and only then initialises the binding. The
// tests get certificate contexts through find(), pass them to the wrappers or straight to the
// library entry, and free them themselves. Messages to the user land in a scripted interface,
// where the tests read them back as evidence of why a call failed.
class Crypt32 : public ::testing::Test {
protected:
    void SetUp() override {
        ui.allowAll();
        // setUi hands back the interface that was installed before; it is kept so that TearDown
        // can put it back and no later test talks to a destroyed fixture member.
        old = setUi(&ui);
        // The root ends with a backslash because store names are appended to it directly, as the
        // "MY" and "LocalMachine\\ROOT" paths checked below show. It must be set before anything
        // opens a store.
        capi::setCryptoRoot(fs::fromPosix(dir.str()) + "\\");
        for (const char* who : {"bank", "peer", "stranger"})
            ASSERT_EQ(test::tqtool({"gost-keygen", (dir / "keys" / who).string()}).exitCode, 0);
        // Publishes a generated pair into a store folder under the holder's name. The certificate
        // becomes name.pem; a private key, where asked for, goes beside it as name.key, and that
        // shared base name is what later comes back as the container name.
        auto copy = [&](const char* who, const char* store, bool key) {
            test::writeFile(dir / store / (std::string(who) + ".pem"),
                            test::readFile(dir / "keys" / who / "cert.pem"));
            // Without this file the certificate is listed but has no container, which is how the
            // peer's entry in "AddressBook" differs from the ones in "MY".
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
        // The binding is shut down while the scripted interface is still installed, so a message
        // raised on the way out still reaches it and not the restored one.
        c.mKill();
        setUi(old);
    }
    // Lists the store, takes the first row whose name contains the given text and looks the
    // certificate up again by that row's serial number. The caller owns the result and must
    // release it with mCertFreeCertificateContext. Null means that no name matched or that the
    // lookup itself was refused, so tests assert on it before use.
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
    // Declared last and therefore destroyed first, while the folder and the interface it works
    // with still exist.
    cCrypt32 c;
};

TEST_F(Crypt32, CertificateInformationAndStoreLists) {
    Queue<tqCertList> my;
    // "bank" and "stranger": listing the personal store does not depend on trust, so the untrusted
    // certificate counts too.
    EXPECT_EQ(c.mListCertMY(my), 2);
    EXPECT_FALSE(my[1].SZCONTAINER.empty());
    Queue<tqCertList> book;
    EXPECT_EQ(c.mListCertAddressBook(book), 1);
    // Queue positions start at 1, so this is the only row of the one-entry list.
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
    // A SHA-1 digest is 20 bytes, written as two hex digits each: 40 characters.
    EXPECT_EQ(g->HXSHA1_HASH.size(), 40u);
    EXPECT_EQ(g->SZCONTAINER, "bank");
    EXPECT_GT(g->DDATE2, g->DDATE1);
    c.mCertFreeCertificateContext(bank);
    // Two certificates of a store with one serial number: a lookup by serial alone is refused.
    test::writeFile(dir / "ROOT" / "again.pem", test::readFile(dir / "keys/bank/cert.pem"));
    // The second file is a copy of the same certificate, yet it still makes the serial number
    // ambiguous: the lookup counts entries in the store, not distinct certificates, and returns
    // null instead of choosing one.
    EXPECT_EQ(c.mFindCertBySN(capi::kProvSystemA, capi::kCurrentUser, g->SZSERIALNUMBER.view(), "",
                              "ROOT"),
              nullptr);
    // The transcript is UTF-8 while the program's own texts are CP1251, so the wanted words are
    // converted before the search.
    EXPECT_NE(ui.transcript().find(cp1251ToUtf8("нескольких сертификатов")), std::string::npos);
}

TEST_F(Crypt32, TheSystemStoresOfAFreshWorkstationAreThereEmpty) {
    const std::string fresh = fs::fromPosix((dir / "fresh").string()) + "\\";
    // The root is changed after mInit has run; the listings below follow the new one without a
    // second initialisation.
    capi::setCryptoRoot(fresh);
    ui.clear();
    Queue<tqCertList> q;
    EXPECT_EQ(c.mListCertMY(q), 0);
    EXPECT_EQ(c.mListCertAddressBook(q), 0);
    // Machine-wide stores live one level deeper, under LocalMachine, so this "ROOT" is a different
    // folder from the current user's.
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
    // 2 is the Windows code for "file not found": the store's folder does not exist, and the check
    // below makes sure that the failed opening did not create it.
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
    // Any value but zero is success here, and the signer's certificate is handed out as a context
    // that the caller must free.
    EXPECT_NE(c.mCryptVerifyDetachedMessageSignature(sig, data, &signer), 0);
    ASSERT_TRUE(signer);
    auto g = std::make_unique<GCMI>();
    c.mGetCertInfo(signer, *g);
    EXPECT_EQ(g->SZFIO, "TQ test bank");
    c.mCertFreeCertificateContext(signer);
    std::string changed = data;
    changed[5] ^= 1;
    EXPECT_EQ(c.mCryptVerifyDetachedMessageSignature(sig, changed, &signer), 0);
    // The variable still held the context freed above, so null here proves that a failed
    // verification overwrites the output rather than leaving the old pointer in it.
    EXPECT_EQ(signer, nullptr);
    // A self-made certificate proves nothing: not in the stores' trust.
    ASSERT_EQ(c.mCryptSignMessage(stranger, data, true, sig2), 1);
    // The data is unchanged, so the refusal comes from the signer alone: this certificate lies in
    // "MY" but in neither "ROOT" nor "AddressBook".
    EXPECT_EQ(c.mCryptVerifyDetachedMessageSignature(sig2, data, &signer), 0);
    c.mCertFreeCertificateContext(bank);
    c.mCertFreeCertificateContext(stranger);
}

// CryptSignMessage as callers use it: the size first, then the message into their buffer
// (too small a buffer is refused with the size); content given in one piece or in several.
// The openssl tool checks every message and hands the content back.
TEST_F(Crypt32, SignMessageTellsItsSizeThenSignsIntoTheCallersBuffer) {
    cCrypt32::Cert bank = find("MY", "bank");
    ASSERT_TRUE(bank);
    // Taken straight from the library handle that mInit loaded, so the test drives the raw entry
    // with its size protocol and not the string-based wrapper.
    auto sign = reinterpret_cast<capi::CryptSignMessageFn>(
        dyn::getProcAddress(c.DLLHANDLE, "CryptSignMessage"));
    ASSERT_TRUE(sign);
    test::writeFile(dir / "tq.cnf", gost::configText());
    const std::string data = test::randomBytes(300000, 9);
    test::writeFile(dir / "data.bin", data);
    capi::SignMessagePara para{};
    para.cbSize = sizeof para;
    para.dwMsgEncodingType = capi::kEncoding;
    para.pSigningCert = bank;
    // The 256-bit GOST R 34.11-2012 hash, which goes with the 256-bit GOST R 34.10-2012 keys
    // generated for the fixture.
    para.HashAlgorithm.pszObjId = "1.2.643.7.1.1.2.2";
    const auto* whole = reinterpret_cast<const uint8_t*>(data.data());
    // The same bytes cut at offset 1000, giving pieces of 1000 and 299000 bytes. The signature
    // must cover them as one run, since openssl later checks it against the undivided file.
    const uint8_t* pieces[] = {whole, whole + 1000};
    const uint32_t pieceSizes[] = {1000, static_cast<uint32_t>(data.size() - 1000)};
    const uint32_t wholeSize = static_cast<uint32_t>(data.size());
    struct Case {
        bool detached;
        uint32_t count;
    };
    for (Case k : {Case{false, 1}, Case{true, 1}, Case{false, 2}, Case{true, 2}}) {
        SCOPED_TRACE(std::to_string(k.count) + (k.detached ? " detached" : " attached"));
        // The entry expects an array of pointers; for a single piece the address of one pointer
        // serves as an array of one.
        const uint8_t** in = k.count == 1 ? &whole : pieces;
        const uint32_t* sizes = k.count == 1 ? &wholeSize : pieceSizes;
        uint32_t n = 0;
        ASSERT_TRUE(sign(&para, k.detached, k.count, in, sizes, nullptr, &n));
        EXPECT_GT(n, k.detached ? 0u : wholeSize);
        std::string msg(n, '\0');
        // One byte less than needed must fail, set the "more data" error and write the full size
        // back over m.
        uint32_t m = n - 1;
        EXPECT_FALSE(sign(&para, k.detached, k.count, in, sizes,
                          reinterpret_cast<uint8_t*>(msg.data()), &m));
        EXPECT_EQ(capi::lastError(), capi::kErrMoreData);
        EXPECT_EQ(m, n);
        m = n;
        ASSERT_TRUE(sign(&para, k.detached, k.count, in, sizes,
                         reinterpret_cast<uint8_t*>(msg.data()), &m));
        EXPECT_EQ(m, n);
        test::writeFile(dir / "msg.der", msg);
        std::vector<std::string> argv = {"env",     "OPENSSL_CONF=" + (dir / "tq.cnf").string(),
                                         "openssl", "cms",
                                         "-verify", "-engine",
                                         "gost",    "-binary",
                                         "-inform", "DER",
                                         "-in",     (dir / "msg.der").string(),
                                         "-CAfile", (dir / "keys/bank/cert.pem").string(),
                                         "-out",    (dir / "back.bin").string()};
        // A detached message carries no content, so openssl has to be given the file. In both
        // cases it writes the verified content out, which lets one comparison serve all four
        // rounds.
        if (k.detached) {
            argv.push_back("-content");
            argv.push_back((dir / "data.bin").string());
        }
        auto v = test::run(argv);
        EXPECT_EQ(v.exitCode, 0) << v.err;
        EXPECT_TRUE(test::readFile(dir / "back.bin") == data);
    }
    c.mCertFreeCertificateContext(bank);
}

TEST_F(Crypt32, EncryptionThroughThePersonalStoreAndSignedEnvelopes) {
    cCrypt32::Cert bank = find("MY", "bank");
    ASSERT_TRUE(bank);
    // A 6-byte file makes an envelope far larger than three times its size.
    std::string env, back;
    ASSERT_EQ(c.mEncryptBuff(bank, bank, "abcdef", env), 1);
    EXPECT_GT(env.size(), 18u);
    // No certificate is passed in: the recipient's key has to be found through the stores, where
    // "bank" has its key in "MY".
    ASSERT_EQ(c.mDecryptBuff(env, back, 0), 1);
    EXPECT_EQ(back, "abcdef");
    // Signed by the peer (trusted in "AddressBook"), encrypted for us: flag 1 unwraps.
    gost::Pkey peerKey = gost::keyFromPem(test::readFile(dir / "keys/peer/key.pem"));
    gost::Cert peerCert = gost::certFromBytes(test::readFile(dir / "keys/peer/cert.pem"));
    gost::Cert bankCert = gost::certFromBytes(test::readFile(dir / "keys/bank/cert.pem"));
    std::string signedMsg, sealed;
    // Signed first and sealed second, so that unwrapping goes the other way: decrypt, then verify
    // the inner message and return its content. The peer's key is read from its file because no
    // store holds it.
    ASSERT_TRUE(gost::cmsSign(peerCert.get(), peerKey.get(), "payload", false, signedMsg));
    ASSERT_TRUE(gost::cmsEncrypt({bankCert.get()}, signedMsg, sealed));
    ASSERT_EQ(c.mDecryptBuff(sealed, back, 1), 1);
    EXPECT_EQ(back, "payload");
    // Flag 1 on data that is not signed fails with its message.
    ui.clear();
    // This envelope opens correctly, as shown above, but its content is the bare "abcdef", so the
    // failure comes from the verification step.
    EXPECT_EQ(c.mDecryptBuff(env, back, 1), 0);
    EXPECT_NE(ui.transcript().find("Bad mCryptVerifyMessageSignature"), std::string::npos);
    // File wrappers: declining the overwrite leaves the old file.
    std::string in = fs::fromPosix(dir.str()) + "\\x.txt",
                out = fs::fromPosix(dir.str()) + "\\x.enc";
    (void)fs::writeAll(in, "file body");
    (void)fs::writeAll(out, "old");
    ui.on("Внимание!", "перезаписать", BtnNo, 1);
    // Encryption takes the destination before the source, whereas mDecryptFile2File below takes
    // the source first. Declining gives -2, apart from the 0 of success.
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

// A library without an entry the binding needs: the box says in Russian which function of which
// library is missing and keeps the library's own text under "Подробности:".
TEST(Crypt32Library, AMissingEntryIsNamedInRussianWithTheLibraryText) {
    test::ScriptedUi ui;
    ui.allowAll();
    // Registers a library that can be loaded but exports nothing, so loading succeeds and the
    // search for the first required entry is what fails.
    dyn::registerStandIn("advapi_without_entries.dll", {});
    cCrypt32 c;
    // The name must be replaced before mInit, which is where the library is loaded and its entries
    // are looked up.
    c.DLLNAMEADVAPI = "advapi_without_entries.dll";
    EXPECT_EQ(c.mInit(), -2);
    bool said = false;
    // The match is accumulated over all boxes, so other messages may appear before or after it;
    // the caption and the whole text must still agree in one and the same box.
    for (const test::Box& b : ui.boxes())
        said |= b.caption == "Ошибка библиотеки CryptoAPI" &&
                b.text == "В библиотеке advapi_without_entries.dll нет функции "
                          "CryptEnumProvidersA: действие не выполнено.||Подробности: Function "
                          "\"CryptEnumProvidersA\"wasn't found in advapi_without_entries.dll";
    EXPECT_TRUE(said) << ui.transcript();
}

TEST(Crypt32Text, HexBase64AndErrorTexts) {
    std::string b = "\x01\xA2\xFF";
    // The second argument puts spaces between bytes. The third chooses the order: 0 prints from
    // the last byte to the first, 1 as they lie in memory, so 01 A2 FF becomes "FF A2 01" with 0.
    EXPECT_EQ(cCrypt32::mBuff2Hex(b, 1, 0), "FF A2 01");
    EXPECT_EQ(cCrypt32::mBuff2Hex(b, 1, 1), "01 A2 FF");
    EXPECT_EQ(cCrypt32::mBuff2Hex(b, 0, 1), "01A2FF");
    EXPECT_EQ(cCrypt32::mEncodeBase64("ab"), "YWI=");
    EXPECT_EQ(cCrypt32::mEncodeBase64("abcd"), "YWJjZA==");
    EXPECT_EQ(cCrypt32::mGetErrorText(5), "Error#: 5");
    // An unlisted code is printed in decimal as an unsigned number; read as a signed 32-bit value
    // it would come out negative.
    EXPECT_EQ(cCrypt32::mGetErrorText(0x80090010), "Error#: 2148073488");
    EXPECT_EQ(cCrypt32::mGetErrorText(0x80090016).substr(0, 15), "NTE_BAD_KEYSET:");
}

} // namespace
} // namespace tq
