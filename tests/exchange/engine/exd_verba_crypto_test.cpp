// The exchange object's signing and encryption through Verba-OW: key folders mapped on a drive,
// signatures that name their signer, envelopes only the recipient opens, and group-archive
// members filed only when their signatures hold; the Signatura profiles it makes and releases.
#include "../core/journal_fixture.h"
#include "crypto/signatura/exd_signatura.h"
#include "engine_fixture.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "exchange/engine/crypto/exd_verba_crypto.h"
#include "platform/clock.h"
#include "platform/crypto/verba_api.h"

#include <filesystem>
#include <set>

namespace tq {
namespace {

namespace sfs = std::filesystem;

struct ExdVerba : test::JournalFixture {
    void SetUp() override {
        ui.allowAll();
        old = setUi(&ui);
        sfs::path base = dir / "base";
        for (const char* id : {"0001ABCDEF01", "0002ABCDEF01", "0003ABCDEF01"})
            ASSERT_EQ(test::tqtool({"verba-keygen", base.string(), id}).exitCode, 0);
        // A key folder: the subscriber's carrier beside the public-key directory.
        for (const char* id : {"0001ABCDEF", "0002ABCDEF", "0003ABCDEF"})
            test::EngineFixture::keyFolder(base, dir / (std::string("keys") + id), id);
        verba::resetDriver();
        registerExdCrypto();
        test::JournalFixture::SetUp();
        exd->mPutIniValue("szVerbaPath", fs::fromPosix(base.string()));
        exd->mPutIniValue("szFNSVDisk", "K:");
        c = exd->PCCRYPTO;
        ASSERT_NE(dynamic_cast<cExdVerbaCrypto*>(c), nullptr);
    }
    void TearDown() override {
        c->mDeleteVirtualDisk();
        test::JournalFixture::TearDown();
        verba::resetDriver();
        setUi(old);
    }
    std::string keys(const char* id) const {
        return fs::fromPosix((dir / (std::string("keys") + id)).string());
    }
    std::string signWith(const char* id, std::string data) {
        std::string keyId;
        EXPECT_EQ(c->mInitKey_Sign(keys(std::string(id).substr(0, 10).c_str()), "K:", keyId, id),
                  1);
        EXPECT_EQ(keyId, id);
        EXPECT_EQ(c->mSignMemEx(data, id), 0);
        EXPECT_EQ(c->mDeleteVirtualDisk(), 1);
        return data;
    }
    UiPort* old = nullptr;
    ExdCrypto* c = nullptr;
};

TEST_F(ExdVerba, SignaturesVerifyNameTheSignerAndStripBackToTheData) {
    const std::string data = std::string("квитанция\0с нулём", 17);
    std::string signedBlock = signWith("0001ABCDEF01", data);
    signedBlock = signWith("0002ABCDEF01", signedBlock);
    EXPECT_EQ(signedBlock.size(), data.size() + 2 * 87 + 11);

    std::string signer;
    EXPECT_EQ(c->mVerifyMem(signedBlock, signer), 0);
    EXPECT_NE(signer.find("0001ABCDEF01"), std::string::npos) << signer;
    EXPECT_NE(signer.find("Абонент 0002ABCDEF01"), std::string::npos) << signer;

    // Altered data, an unsigned block and a signer unknown to the directory all fail.
    struct Case {
        const char* what;
        std::string block;
    };
    std::string flipped = signedBlock;
    flipped[3] ^= 1;
    std::vector<Case> bad = {{"flipped byte", flipped}, {"unsigned", data}, {"empty", ""}};
    for (const Case& k : bad)
        EXPECT_NE(c->mVerifyMem(k.block, signer), 0) << k.what;
    std::string lfax = (dir / "base/FAXKEY/ABCDEF/lfax.spr").string();
    std::string spr = test::readFile(lfax);
    std::string one = signWith("0003ABCDEF01", data);
    test::writeFile(lfax, spr.substr(0, 2 * 304)); // the third subscriber's key is gone
    EXPECT_NE(c->mVerifyMem(one, signer), 0);

    std::string plain = signedBlock;
    EXPECT_EQ(c->mDelSignMem(plain), 0);
    EXPECT_EQ(plain, data);
    EXPECT_EQ(c->mSignMemEx(plain, "9999ABCDEF01"), verba::E_KEY_NOT_FOUND);
}

TEST_F(ExdVerba, EncryptedBlocksOpenOnlyWithTheRecipientsKey) {
    const std::string data = "платёжный документ";
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        verba::resetDriver();
        std::string err, block = data;
        ASSERT_EQ(c->mInitKey_Crypt(keys("0001ABCDEF"), err, "0002ABCDEF", "0001ABCDEF"), 1) << err;
        ASSERT_EQ(c->mCryptMem_Short(block, mode, err, "0002ABCDEF", "0001ABCDEF"), 1) << err;
        EXPECT_NE(block, data);
        EXPECT_EQ(block.size(), data.size() + 64 + 48);
        c->mDeleteVirtualDisk();

        // Another subscriber's key does not open it.
        verba::resetDriver();
        ASSERT_EQ(c->mInitKey_Crypt(keys("0003ABCDEF"), err, "0001ABCDEF", "0003ABCDEF"), 1);
        std::string copy = block;
        EXPECT_EQ(c->mDecryptMem(copy, err), -5);
        EXPECT_EQ(copy, block);
        // The result text names the last key tried and why it failed.
        EXPECT_EQ(err.rfind("---Error---Файл НЕ расшифрован. Абонент 0002ABCDEF. Код ошибки: ", 0),
                  0u)
            << cp1251ToUtf8(err);
        c->mDeleteVirtualDisk();

        ASSERT_EQ(c->mInitKey_Crypt(keys("0002ABCDEF"), err, "0001ABCDEF", "0002ABCDEF"), 1);
        EXPECT_EQ(c->mDecryptMem(block, err), 0) << err;
        EXPECT_EQ(block, data);
        EXPECT_EQ(err, "Расшифрован. Получатель 0002ABCDEF, Отправитель 0001ABCDEF")
            << cp1251ToUtf8(err);
        std::string garbage = "не шифровка";
        EXPECT_NE(c->mDecryptMem(garbage, err), 0);
        c->mDeleteVirtualDisk();
    }
    // A recipient without a public key in the directory is refused at preparation.
    std::string err;
    EXPECT_EQ(c->mInitKey_Crypt(keys("0001ABCDEF"), err, "0009ABCDEF", "0001ABCDEF"), 0);
    EXPECT_FALSE(err.empty());
    std::string block = data;
    EXPECT_EQ(c->mCryptMem_Short(block, 0, err, "0009ABCDEF", "0001ABCDEF"), 0);
}

// The encryption key of a kind is mounted on that kind's drive letter: financial monitoring on
// its own, customs on its own, the Bank of Russia on the tax service's letter.
TEST_F(ExdVerba, EachKindsEncryptionKeyIsMountedOnItsOwnLetter) {
    exd->SZFNSVDISK = "K:";
    exd->SZKFMVDISK = "M:";
    exd->SZFTSVDISK = "N:";
    exd->SZKFMPATH = exd->SZFTSPATH = exd->SZBASEDIR = keys("0001ABCDEF");
    exd->SZKFMCODEBY = exd->SZFTSCODEBY = exd->SZVERBACODE = "0001ABCDEF";
    exd->SZKFMCODEFOR = exd->SZFTSCODEFOR = exd->SZVERBACODEFOR = "0002ABCDEF";
    const struct {
        int kind;
        const char* letter;
    } cases[] = {{7, "M:"}, {6, "N:"}, {1, "K:"}};
    cExdKeys k(*exd);
    for (const auto& t : cases) {
        SCOPED_TRACE(t.kind);
        std::string own, recipient, error;
        ASSERT_EQ(k.mSetCrypt_Short(t.kind, own, recipient, error), 1) << cp1251ToUtf8(error);
        EXPECT_EQ(exd->SZVDCURR_DISK.str(), t.letter);
        std::string targets;
        EXPECT_TRUE(bool(fs::queryDrive(t.letter, targets)));
        EXPECT_NE(targets.find(keys("0001ABCDEF")), std::string::npos) << targets;
        EXPECT_EQ(k.mDeleteVirtualDisk(), 1);
    }
}

// A drive that cannot be made or removed is said with the system's error text and code; nothing
// is recorded as made.
TEST_F(ExdVerba, AFailedDriveMappingSaysTheSystemsCode) {
    ui.clear();
    std::string keyId;
    EXPECT_EQ(c->mInitKey_Sign(keys("0001ABCDEF"), "BAD", keyId, "0001ABCDEF01"), 0);
    EXPECT_EQ(exd->FVDCURR, 0);
    ASSERT_GE(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].caption, "Виртуальный диск не создан");
    const std::string text = ui.boxes()[0].text;
    EXPECT_NE(text.find("||Подробности: Ошибка создания виртуального диска \"BAD\"|Путь: \""),
              std::string::npos)
        << cp1251ToUtf8(text);
    EXPECT_NE(text.find("|StrError: "), std::string::npos) << cp1251ToUtf8(text);
    EXPECT_NE(text.find("|Код = 87"), std::string::npos) << cp1251ToUtf8(text);
    // A recorded mapping that is no longer there cannot be removed: said with its code.
    exd->FVDCURR = 1;
    exd->SZVDCURR_DISK = "Q:";
    exd->SZVDCURR_PATH = keys("0001ABCDEF");
    ui.clear();
    EXPECT_EQ(c->mDeleteVirtualDisk(), 0);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_NE(ui.boxes()[0].text.find("||Подробности: Ошибка удаления виртуального диска \"Q:\"."),
              std::string::npos)
        << cp1251ToUtf8(ui.boxes()[0].text);
    EXPECT_NE(ui.boxes()[0].text.find("|Код = 2"), std::string::npos);
    exd->FVDCURR = 0;
}

TEST_F(ExdVerba, GroupArchiveFilesSignedMembersAndRefusesAlteredOnes) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    auto readReceipt = [](std::string_view text, tqEsdtIdentity& who) {
        std::string t(text);
        who.regn = t.substr(0, t.find(';'));
        t.erase(0, t.find(';') + 1);
        who.fil = t.substr(0, t.find(';'));
        who.date = journalDateValue(t.substr(t.find(';') + 1, 8));
        return 0;
    };
    auto member = [](std::string name, std::string data) {
        tqGroupMember m;
        m.name = std::move(name);
        m.data = std::move(data);
        m.date = dateFromYmd(2024, 3, 5);
        m.time = clockFromHms(10, 20, 30);
        return m;
    };
    int32_t gf = exd->journal().mAdd_EXDGF_Group("GTD_0001.arj", today(), "1;2;3", 8);
    ASSERT_GT(gf, 0);
    std::string good = signWith("0001ABCDEF01", "1481;0001;20240305 квитанция");
    std::string altered = signWith("0002ABCDEF01", "1481;0002;20240305 квитанция");
    altered[0] = '2';
    std::string name = "ON" + std::string(36, 'x') + "ABCDEFGHIJKL.xml";
    EXPECT_EQ(exd->mRegister_GroupArchive(gf, {member(name, good), member("ON_altered", altered)},
                                          7, readReceipt),
              1);
    Queue<ZN_EXDSent> q;
    exd->journal().mFill_qSent_By_ID_GF(gf, q);
    ASSERT_EQ(q.records(), 1u);
    EXPECT_EQ(q[1].RNKO, "14810001");
    std::string text, file;
    exd->journal().mGetKVTFileFromDB_Short(q[1].ID, 9, text, file);
    EXPECT_EQ(text, "1481;0001;20240305 квитанция");
    bool logged = false;
    for (const tqLog& l : exd->logLines())
        logged |= l.SZSTR.view().find("Ошибка проверки подписи файла: ON_altered") == 0;
    EXPECT_TRUE(logged);

    // Once 0001ABCDEF is the bank's own encryption key, a receipt signed by 0001ABCDEF01 is the
    // bank's word, not the regulator's: not filed.
    exd->mPutIniValue("szVerbaCode", "0001ABCDEF");
    int32_t gf2 = exd->journal().mAdd_EXDGF_Group("GTD_0002.arj", today(), "1;2;3", 8);
    ASSERT_GT(gf2, 0);
    std::string own = signWith("0001ABCDEF01", "1482;0001;20240305 квитанция");
    EXPECT_EQ(exd->mRegister_GroupArchive(gf2, {member(name, own)}, 7, readReceipt), 0);
    Queue<ZN_EXDSent> q2;
    exd->journal().mFill_qSent_By_ID_GF(gf2, q2);
    EXPECT_EQ(q2.records(), 0u);
    logged = false;
    for (const tqLog& l : exd->logLines())
        logged |= l.SZSTR.view().find("Подпись не принята: файл ON") == 0;
    EXPECT_TRUE(logged);
}

TEST_F(ExdVerba, SigningKeyNamesItsOwnerFromTheKeyDirectory) {
    for (int pass : {1, 2}) { // the second time the key is already in a driver slot
        SCOPED_TRACE(pass);
        std::string signer = "stale", keyId;
        ASSERT_EQ(c->mInitKey_Sign(keys("0001ABCDEF"), "K:", signer, keyId, "0001ABCDEF01"), 1);
        EXPECT_EQ(keyId, "0001ABCDEF01");
        EXPECT_EQ(signer, "Банк, Абонент 0001ABCDEF01");
        c->mDeleteVirtualDisk();
    }
}

TEST_F(ExdVerba, EncryptionForTheSenderAsWellOpensWithTheSendersKey) {
    const std::string data = "сообщение в ФНС";
    for (int forSender : {0, 1}) {
        SCOPED_TRACE(forSender);
        verba::resetDriver();
        std::string err, block = data;
        ASSERT_EQ(c->mInitKey_Crypt(keys("0001ABCDEF"), err, "0002ABCDEF", "0001ABCDEF"), 1) << err;
        ASSERT_EQ(c->mCryptMem(block, 0, err, "0002ABCDEF", "0001ABCDEF", forSender), 1) << err;
        c->mDeleteVirtualDisk();
        // The sender opens its own message only when it was encrypted for it too.
        verba::resetDriver();
        ASSERT_EQ(c->mInitKey_Crypt(keys("0001ABCDEF"), err, "0002ABCDEF", "0001ABCDEF"), 1);
        std::string mine = block;
        EXPECT_EQ(c->mDecryptMem(mine, err), forSender ? 0 : -5) << err;
        if (forSender) {
            EXPECT_EQ(mine, data);
        }
        c->mDeleteVirtualDisk();
        // The recipient opens it either way.
        ASSERT_EQ(c->mInitKey_Crypt(keys("0002ABCDEF"), err, "0001ABCDEF", "0002ABCDEF"), 1);
        EXPECT_EQ(c->mDecryptMem(block, err), 0) << err;
        EXPECT_EQ(block, data);
        c->mDeleteVirtualDisk();
    }
}

TEST_F(ExdVerba, EachKindVerifiesAndDecryptsWithItsOwnFolder) {
    const std::string data = "квитанция ФСФМ";
    std::string signedBlock = signWith("0001ABCDEF01", data), signer;
    // Financial monitoring's public keys: the directory, then an empty folder.
    exd->mPutIniValue("szKFMPath", fs::fromPosix((dir / "base").string()));
    EXPECT_EQ(c->mVerifyMem(signedBlock, signer, 7), 0);
    sfs::create_directories(dir / "empty");
    exd->mPutIniValue("szKFMPath", fs::fromPosix((dir / "empty").string()));
    EXPECT_NE(c->mVerifyMem(signedBlock, signer, 7), 0);
    EXPECT_EQ(c->mVerifyMem(signedBlock, signer, 1), 0); // the Bank of Russia folder still knows it
    EXPECT_EQ(c->mVerifyMem(signedBlock, signer, 2), 2);

    // Customs keys on their own letter: the sender's open key comes from the kind's folder.
    std::string err, block = data;
    ASSERT_EQ(c->mInitKey_Crypt(keys("0001ABCDEF"), err, "0002ABCDEF", "0001ABCDEF"), 1) << err;
    ASSERT_EQ(c->mCryptMem_Short(block, 0, err, "0002ABCDEF", "0001ABCDEF"), 1) << err;
    c->mDeleteVirtualDisk();
    ASSERT_EQ(c->mInitKey_Crypt(keys("0002ABCDEF"), err, "0001ABCDEF", "0002ABCDEF"), 1) << err;
    c->mDeleteVirtualDisk(); // the recipient's key stays loaded in its slot
    exd->mPutIniValue("szFTSVDisk", "L:");
    exd->mPutIniValue("szFTSPath", fs::fromPosix((dir / "empty").string()));
    std::string copy = block;
    EXPECT_EQ(c->mDecryptMem(copy, err, 6), -3) << err;
    EXPECT_EQ(err.rfind("---Error---Ключ подписи не извлечен: 0001ABCDEF", 0), 0u)
        << cp1251ToUtf8(err);
    exd->mPutIniValue("szFTSPath", keys("0002ABCDEF"));
    EXPECT_EQ(c->mDecryptMem(copy, err, 6), 0) << err;
    EXPECT_EQ(copy, data);
    std::string targets;
    (void)fs::queryDrive("L:", targets); // the kind's mapping is let go again
    EXPECT_EQ(targets.find(keys("0002ABCDEF")), std::string::npos);
    EXPECT_EQ(c->mDecryptMem(block, err, 3), -2);
    EXPECT_EQ(block.size() > data.size(), true);
}

TEST_F(ExdVerba, TheKeyListsAreFilledFromTheKeyFolders) {
    auto under = [](const Queue<tqExdKey>& q, const std::string& folder) {
        std::set<std::string> ids;
        for (const tqExdKey& k : q)
            if (k.SZPATH.view().substr(0, folder.size()) == folder)
                ids.insert(k.KEY_ID.str());
        return ids;
    };
    const std::set<std::string> signIds{"0001ABCDEF01", "0002ABCDEF01", "0003ABCDEF01"},
        cryptIds{"0001ABCDEF", "0002ABCDEF", "0003ABCDEF"};
    exd->SZBASEDIR = keys("0001ABCDEF");
    exd->SZKFMPATH = "";
    exd->SZBASEDIRFNS = keys("0001ABCDEF");
    exd->PQSIGNEXT->add(tqExdKey{});
    ASSERT_EQ(exd->mLoadKeyLists(1), 0);
    EXPECT_EQ(exd->PQSIGNEXT->records(), 3u) << "emptied first";
    EXPECT_EQ(under(*exd->PQSIGNEXT, keys("0001ABCDEF")), signIds);
    EXPECT_EQ(under(*exd->PQCRYPTEXT, keys("0001ABCDEF")), cryptIds);

    // A tax-service folder of its own is scanned as well.
    std::string none = fs::fromPosix((dir / "none").string());
    sfs::create_directories(dir / "none");
    exd->SZBASEDIR = none;
    exd->SZBASEDIRFNS = keys("0003ABCDEF");
    ASSERT_EQ(exd->mLoadKeyLists(1), 0);
    EXPECT_EQ(under(*exd->PQSIGNEXT, keys("0003ABCDEF")), signIds);
    EXPECT_EQ(under(*exd->PQCRYPTEXT, keys("0003ABCDEF")), cryptIds);

    // The key selection lists one folder's keys; a missing folder gives empty lists.
    Queue<tqExdKey> sign, crypt;
    ASSERT_EQ(exd->mSelectKey_Fill(0, 1, keys("0002ABCDEF"), sign, crypt), 0);
    EXPECT_EQ(under(sign, keys("0002ABCDEF")), signIds);
    ASSERT_EQ(exd->mSelectKey_Fill(0, 1, none + "\\missing", sign, crypt), 0);
    EXPECT_TRUE(sign.empty() && crypt.empty());

    // Encryption keys from the public-key files alone: with no signature key among them the
    // carrier's key number (the first ten characters of DB1\Num, however long that file is)
    // drops every signature key of another number, and every encryption key stays listed.
    test::writeFile(dir / "keys0002ABCDEF" / "DB1" / "Num",
                    "0002ABCDEF" + std::string(1 << 20, 'x'));
    ASSERT_EQ(exd->mSelectKey_Fill(1, 2, keys("0002ABCDEF"), sign, crypt), 0);
    EXPECT_EQ(under(crypt, keys("0002ABCDEF")), cryptIds);
    EXPECT_TRUE(sign.empty()) << sign[1].KEY_ID.str();
}

TEST(ExdCryptoAdapter, ExchangeObjectMakesAndReleasesItsProfiles) {
    test::ScriptedUi ui;
    ui.allowAll();
    registerExdCrypto();
    cEXD e;
    e.INIFILE = "TQ_EXD.ini";
    EXPECT_EQ(e.mInitSignatura(), 0);
    ASSERT_NE(e.PCEXD_SIGNATURA, nullptr);
    EXPECT_EQ(e.PCEXD_SIGNATURA->INIFILE.str(), "TQ_EXD.ini");
    cEXD_Signatura* first = e.PCEXD_SIGNATURA;
    e.mInitSignatura();
    EXPECT_EQ(e.PCEXD_SIGNATURA, first);
    e.mKillSignatura();
    EXPECT_EQ(e.PCEXD_SIGNATURA, nullptr);
}

} // namespace
} // namespace tq
