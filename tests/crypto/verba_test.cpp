// The Verba-OW binding over our stand-in: sizes callers count on, statuses, recipients.
#include "crypto/verba/wbotho.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace tq {
namespace {

// A settings window's records: a slot as the driver gives it, and an entry of a drop-down list.
struct qSlotRow {
    int32_t KEYSLOTNUMBER = 0;
    cstring<11> NUM;
    cstring<13> NUMP;
    int16_t KEYS_STATUS = 0;
};
TQ_RECORD(qSlotRow, TQ_FIELD(KEYSLOTNUMBER), TQ_FIELD(NUM), TQ_FIELD(NUMP), TQ_FIELD(KEYS_STATUS))

struct qDropKey {
    cstring<15> ID;
    cstring<81> DESCR;
    int32_t EXTRA = 7;
};
TQ_RECORD(qDropKey, TQ_FIELD(ID), TQ_FIELD(DESCR), TQ_FIELD(EXTRA))

class Verba : public ::testing::Test {
protected:
    void SetUp() override {
        ui.allowAll();
        old = setUi(&ui);
        for (const char* id : {"0001ABCDEF01", "0002ABCDEF01", "0003ABCDEF01"})
            ASSERT_EQ(test::tqtool({"verba-keygen", dir.str(), id}).exitCode, 0);
        verba::resetDriver();
        ASSERT_EQ(w.mInit(), 0);
        w.SZBASEDIR = fs::fromPosix(dir.str());
        w.SZSECRETDIR = w.SZBASEDIR.str();
        for (const char* id : {"0001ABCDEF", "0002ABCDEF", "0003ABCDEF"}) {
            (void)fs::defineDrive("K:", fs::fromPosix(dir.str()) + "\\carriers\\" + id + "\\");
            ASSERT_EQ(w.mInitKey("K:", ""), 0);
            (void)fs::removeDrive("K:", "");
        }
        w.mSignInitOnce();
        w.mCryptoInitOnce();
    }
    void TearDown() override {
        w.mKill();
        verba::resetDriver();
        setUi(old);
    }
    test::ScriptedUi ui;
    UiPort* old = nullptr;
    test::TempDir dir;
    tcWBotho w;
};

TEST_F(Verba, SignaturesAddUpAndEachStatusIsReported) {
    std::string block = "ABCDEF";
    for (const char* id : {"0001ABCDEF01", "0002ABCDEF01", "0003ABCDEF01"})
        ASSERT_EQ(w.mSignMemEx(block, id), 0);
    EXPECT_EQ(block.size(), 6u + 3 * 87 + 11);
    std::vector<verba::Signer> signers;
    ASSERT_EQ(w.mGetMemSignInfo(block, signers), 0);
    ASSERT_EQ(signers.size(), 3u);
    EXPECT_STREQ(signers[2].id, "0003ABCDEF01");

    std::vector<verba::SignCheck> r;
    ASSERT_EQ(w.mCheckMemSign(block, r), 0);
    ASSERT_EQ(r.size(), 3u);
    for (const auto& c : r)
        EXPECT_EQ(c.status, 0) << c.id;

    // Altered data: every signature is reported not valid.
    std::string altered = block;
    altered[1] ^= 1;
    ASSERT_EQ(w.mCheckMemSign(altered, r), 0);
    for (const auto& c : r)
        EXPECT_EQ(c.status, 1);

    // A signer whose public key is not in the directory: status 2.
    std::string lfax = dir.str() + "/FAXKEY/ABCDEF/lfax.spr";
    std::string spr = test::readFile(lfax);
    // The directory edited later at the same size (the third record now a copy of the first):
    // the next check reads it again.
    auto before = std::filesystem::last_write_time(lfax);
    test::writeFile(lfax, spr.substr(0, 2 * 304) + spr.substr(0, 304));
    std::filesystem::last_write_time(lfax, before + std::chrono::seconds(2));
    ASSERT_EQ(w.mCheckMemSign(block, r), 0);
    EXPECT_EQ(r[0].status, 0);
    EXPECT_EQ(r[2].status, 2);
    test::writeFile(lfax, spr);
    ASSERT_EQ(w.mCheckMemSign(block, r), 0);
    EXPECT_EQ(r[2].status, 0);
    test::writeFile(lfax, spr.substr(0, 2 * 304)); // the third key is gone
    ASSERT_EQ(w.mCheckMemSign(block, r), 0);
    EXPECT_EQ(r[0].status, 0);
    EXPECT_EQ(r[2].status, 2);

    std::string plain = block;
    ASSERT_EQ(w.mDel_Mem_Sign(plain), 0);
    EXPECT_EQ(plain, "ABCDEF");
    EXPECT_EQ(w.mSignMemEx(plain, "9999ABCDEF01"), verba::E_KEY_NOT_FOUND);
}

TEST_F(Verba, EncryptsForTwoRecipientsAndOnlyTheyDecrypt) {
    std::string data = "secret";
    std::string k2, k3, k1;
    ASSERT_EQ(w.mExtractKey(w.SZBASEDIR.view(), "0002ABCDEF", k2), 0);
    ASSERT_EQ(w.mExtractKey(w.SZBASEDIR.view(), "0003ABCDEF", k3), 0);
    ASSERT_EQ(w.mExtractKey(w.SZBASEDIR.view(), "0001ABCDEF", k1), 0);
    std::string env = data;
    ASSERT_EQ(w.mEnCryptMemEx(env, "0001ABCDEF", {k2, k3}), 0);
    EXPECT_EQ(env.size(), data.size() + 64 + 2 * 48);
    std::string file = fs::fromPosix(dir.str()) + "\\m.enc";
    ASSERT_TRUE(fs::writeAll(file, env));
    std::vector<std::string> recips;
    ASSERT_EQ(w.mGetCryptKeysF(file, recips), 0);
    EXPECT_EQ(recips, (std::vector<std::string>{"0002ABCDEF", "0003ABCDEF"}));
    std::string sender;
    ASSERT_EQ(w.mGetFileSenderID(file, sender), 0);
    EXPECT_EQ(sender, "0001ABCDEF");
    for (const char* r : {"0002ABCDEF", "0003ABCDEF"}) {
        std::string out = file + ".out";
        ASSERT_EQ(w.mDeCryptFileEx(file, out, r, k1), 0) << r;
        std::string back;
        (void)fs::readAll(out, back);
        EXPECT_EQ(back, data);
    }
    EXPECT_EQ(w.mDeCryptFileEx(file, file + ".x", "0001ABCDEF", k1), verba::E_KEY_NOT_FOUND);

    // The same from memory, with no file on the way.
    ASSERT_EQ(w.mGetCryptKeysM(env, recips), 0);
    EXPECT_EQ(recips, (std::vector<std::string>{"0002ABCDEF", "0003ABCDEF"}));
    ASSERT_EQ(w.mGetMemSenderID(env, sender), 0);
    EXPECT_EQ(sender, "0001ABCDEF");
    for (const char* r : {"0002ABCDEF", "0003ABCDEF"}) {
        std::string block = env;
        ASSERT_EQ(w.mDeCryptMemEx(block, r, k1), 0) << r;
        EXPECT_EQ(block, data);
    }
    std::string block = env;
    EXPECT_EQ(w.mDeCryptMemEx(block, "0001ABCDEF", k1), verba::E_KEY_NOT_FOUND);
    std::string plain = "not encrypted";
    EXPECT_EQ(w.mGetCryptKeysM(plain, recips), verba::E_MEM_NOT_ENCRYPTED);
    EXPECT_EQ(w.mGetMemSenderID(plain, sender), verba::E_MEM_NOT_ENCRYPTED);
    EXPECT_EQ(w.mDeCryptMemEx(plain, "0002ABCDEF", k1), verba::E_MEM_NOT_ENCRYPTED);

    env[env.size() - 1] ^= 1;
    block = env;
    EXPECT_EQ(w.mDeCryptMemEx(block, "0002ABCDEF", k1), verba::E_IMMITO);
    EXPECT_EQ(block, env);
    (void)fs::writeAll(file, env);
    EXPECT_EQ(w.mDeCryptFileEx(file, file + ".x", "0002ABCDEF", k1), verba::E_IMMITO);
}

TEST_F(Verba, SlotListsForCallersRecords) {
    Queue<qSlotRow> rows;
    rows.add(qSlotRow{}); // emptied first
    ASSERT_EQ(w.mDrvInfo2Queue(rows), 0);
    ASSERT_EQ(rows.records(), 3u);
    EXPECT_EQ(rows[2].NUM, "0002ABCDEF");
    EXPECT_EQ(rows[2].NUMP, "0002ABCDEF01");
    EXPECT_EQ(rows[3].KEYSLOTNUMBER, 3);

    ASSERT_EQ(w.mResetKeyEx("0001ABCDEF"), 0);
    Queue<qDropKey> crypt, sign;
    crypt.add(qDropKey{});
    ASSERT_EQ(w.mGetSlotKeyLists(crypt, sign), 0);
    ASSERT_EQ(crypt.records(), 2u);
    ASSERT_EQ(sign.records(), 2u);
    EXPECT_EQ(crypt[1].ID, "0002ABCDEF");
    EXPECT_EQ(crypt[1].DESCR, "Абонент 0002ABCDEF01");
    EXPECT_EQ(sign[2].ID, "0003ABCDEF01");
    EXPECT_EQ(sign[2].EXTRA, 7);
}

TEST_F(Verba, KeyFilesAndImportShowTheFingerprintAndReportTheResult) {
    std::string pub = dir.str() + "/pubs";
    test::writeFile(pub + "/0002.lfx",
                    test::readFile(dir.str() + "/FAXKEY/ABCDEF/lfax.spr").substr(304, 304));
    Queue<qVerbaKeyExt> crypt, sign;
    w.mScanKeyDirsEx({fs::fromPosix(pub), fs::fromPosix(pub)}, crypt, sign, 0);
    EXPECT_EQ(crypt.records(), 0u);
    // .lfx is not among the masks of a scan; the key file is read directly.
    w.mKeyFile2Queues(fs::fromPosix(pub + "/0002.lfx"), crypt, sign);
    ASSERT_EQ(sign.records(), 1u);
    EXPECT_EQ(sign[1].KEY_ID, "0002ABCDEF01");

    std::string other = fs::fromPosix(dir.str()) + "\\other";
    ui.on("Внимание!", "Отпечаток", BtnCancel, 1);
    EXPECT_EQ(w.mAddOpenKeyFromFile(other, 1, 1, fs::fromPosix(pub + "/0002.lfx")), 0);
    ui.on("Внимание!", "Отпечаток", BtnYes, 1);
    ui.on("Добавление открытого ключа", "Ключ 0002ABCDEF01 добавлен в справочник открытых ключей " + other, BtnOk, 1);
    EXPECT_EQ(w.mAddOpenKeyFromFile(other, 1, 1, fs::fromPosix(pub + "/0002.lfx")), 1);
    std::string alias;
    EXPECT_EQ(w.mGetAlias(other, "0002ABCDEF01", alias), 0);
    // A damaged record is refused before any question.
    std::string bad = test::readFile(pub + "/0002.lfx");
    bad[200] ^= 1;
    test::writeFile(pub + "/bad.lfx", bad);
    ui.on("Ошибка СКЗИ Верба-OW",
          "Открытый ключ не добавлен в справочник: ", BtnOk, 1);
    EXPECT_EQ(w.mAddOpenKeyFromFile(other, 1, 1, fs::fromPosix(pub + "/bad.lfx")), 0);
}

// A key found in several files of a scan is listed from the first file the listing gives: the
// files of sub-folders before those of their folder, and within a folder by the masks' order.
TEST_F(Verba, AScanListsAKeyFromTheDeepestFileFirstAndByTheMasksOrder) {
    const std::string dirFile = test::readFile(dir.str() + "/OPENKEY/ABCDEF/lpub.spr");
    const std::string first = dirFile.substr(0, 304); // 0001ABCDEF
    const std::string top = dir.str() + "/scan";
    test::writeFile(top + "/0001.pub", first);
    test::writeFile(top + "/b.pub", first);
    test::writeFile(top + "/c.spr", first);
    test::writeFile(top + "/deep/lpub.spr", dirFile);
    Queue<qVerbaKeyExt> crypt, sign;
    w.mScanKeyDirsEx({fs::fromPosix(top)}, crypt, sign, 0);
    ASSERT_EQ(crypt.records(), 3u);
    EXPECT_EQ(crypt[1].KEY_ID, "0001ABCDEF");
    EXPECT_EQ(fs::toPosix(crypt[1].SZPATH.view()), top + "/deep/lpub.spr");
    // Without the deeper directory the folder's .spr comes before its .pub files.
    std::filesystem::remove_all(top + "/deep");
    w.mScanKeyDirsEx({fs::fromPosix(top)}, crypt, sign, 0);
    ASSERT_EQ(crypt.records(), 1u);
    EXPECT_EQ(fs::toPosix(crypt[1].SZPATH.view()), top + "/c.spr");
    // Only .pub files: one of them, whichever the folder lists first.
    w.mScanKeyDirsEx({fs::fromPosix(top)}, crypt, sign, 1);
    ASSERT_EQ(crypt.records(), 1u);
    EXPECT_NE(crypt[1].SZPATH.view().find(".pub"), std::string_view::npos);
}

// A Verba-OW failure says in words what failed and what to check, then the library's lines: the
// step, the code with its name, and the key concerned.
TEST_F(Verba, AnErrorBoxSaysWhatFailedBeforeTheLibrarysLines) {
    ui.on("Ошибка СКЗИ Верба-OW",
          "Проверочная подпись не поставлена: Ключ не найден (или искажен).|Проверьте ключевой "
          "носитель",
          BtnOk, 1);
    EXPECT_EQ(w.mShowErrorStr(6, "9999ABCDEF01", "mTestSign"), 6);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find(
                  "Подробности:|mTestSign|ErrorCode = 6|E_KEY_NOT_FOUND|Ключ не найден (или "
                  "искажен).|9999ABCDEF01"),
              std::string::npos)
        << ui.boxes().back().text;
}

// The first line names the step in words, whichever of the two texts the caller put it in.
TEST_F(Verba, AnErrorBoxNamesTheFailedStepInWords) {
    struct Row {
        const char *first, *second, *said;
    } rows[] = {
        {"ФСФМ mSignMemEx", "0001ABCDEF01", "Подпись не поставлена: "},
        {"GetCryptKeysF", "C:\\in\\a.arj", "Ключи, которыми зашифрован файл, не прочитаны: "},
        {"DecryptFilesInQueue.mExtractKey Sign", "0002ABCDEF01",
         "Открытый ключ не найден в справочнике открытых ключей: "},
        {"mDeCryptFileEx", "0002ABCDEF01", "Файл не расшифрован: "},
        {"mCheck_File_Sign_Ex", "a.xml", "Подпись файла не проверена: "},
        {"Key_Dev = A:|Key_ID = 0001", "mInitKey", "Ключ не загружен с ключевого носителя: "},
        {"E", "GetFlopKey", "Ключи на ключевом носителе не прочитаны: "},
        {"что-то", "другое", "Действие СКЗИ Верба-OW не выполнено: "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.first);
        ui.clear();
        ui.on("Ошибка СКЗИ Верба-OW", r.said, BtnOk, 1);
        EXPECT_EQ(w.mShowErrorStr(6, r.first, r.second), 6);
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_TRUE(ui.boxes()[0].text.starts_with(r.said)) << cp1251ToUtf8(ui.boxes()[0].text);
    }
}

TEST_F(Verba, KeyGenerationRefusesExistingKeysAndWritesOwnerOnlyFiles) {
    GGK g;
    g.SZDEV = "L:";
    g.LCREATEVD = 1;
    g.SZVDPATH = fs::fromPosix(dir.str()) + "\\gen\\";
    g.FGENSIGN = 1;
    g.SZKEYNUM = "0009";
    g.SZSER = "ABCDEF";
    g.SZSIGNNUM = "01";
    ASSERT_EQ(w.mCreateKeys(g), 0);
    EXPECT_TRUE(fs::exists(g.SZVDPATH.str() + "000901.lfx"));
    EXPECT_FALSE(fs::exists(g.SZVDPATH.str() + "0009.pub"));
    fs::Info info;
    EXPECT_TRUE(fs::stat(g.SZPATHOUT.str() + "DB1\\000901.fsg", info)) << g.SZPATHOUT.str();
    std::string targets;
    (void)fs::queryDrive("L:", targets);
    EXPECT_EQ(targets.find(g.SZPATHOUT.str()), std::string::npos);
    EXPECT_EQ(w.mCreateKeys(g), -4);
    g.FGENSIGN = 0;
    EXPECT_EQ(w.mCreateKeys(g), -1);
}

// A key number of another length and a directory record without a key type are told under a
// Russian caption; the record's own words stay on the details line.
TEST_F(Verba, OpenKeyDirectoryFaultsAreToldInRussian) {
    const std::string base = w.SZBASEDIR.str();
    test::writeFile(dir.str() + "/OPENKEY/ABCDEF/lpub.spr", std::string(304, '\0'));
    ui.clear();
    Queue<qVerbaKeyCache> cache;
    EXPECT_EQ(w.mLoadOpenKeyDir(base, cache, "12345"), 0);
    EXPECT_EQ(w.mLoadOpenKeyDir(base, cache, "0001ABCDEF"), 0);
    const std::vector<std::string> texts = {
        "Неверная длина ключа 12345",
        "В файле " + base +
            "\\OPENKEY\\ABCDEF\\lpub.spr запись без типа ключа: файл прочитан не весь.||"
            "Подробности: Type = 0"};
    for (const std::string& t : texts) {
        bool said = false;
        for (const test::Box& b : ui.boxes())
            said |= b.caption == "Ошибка чтения открытых ключей" && b.text == t;
        EXPECT_TRUE(said) << t << "\n" << ui.transcript();
    }
}

TEST_F(Verba, AGeneratedCarrierIsAKeyFolderAndAFailedOneLeavesNoFolder) {
    GGK g;
    g.SZDEV = "L:";
    g.LCREATEVD = 1;
    g.SZVDPATH = fs::fromPosix(dir.str()) + "\\gen\\y2026_ABCDEF_0009_01\\";
    g.FGENCRYPT = g.FGENSIGN = 1;
    g.SZKEYNUM = "0009";
    g.SZSER = "ABCDEF";
    g.SZSIGNNUM = "01";
    g.SZATTRIB = "1234, Банк";
    ASSERT_EQ(w.mCreateKeys(g), 0) << ui.transcript();
    const std::string carrier = fs::toPosix(g.SZPATHOUT.view());
    EXPECT_EQ(test::readFile(carrier + "/DB1/num").substr(0, 10), "0009ABCDEF");
    EXPECT_EQ(test::readFile(carrier + "/HD1/0009.pub"),
              test::readFile(fs::toPosix(g.SZVDPATH.str() + "0009.pub")));
    // The own keys are in the directories of the series: extracted from the carrier, and a
    // correspondent's key imported there joins them.
    std::string key;
    EXPECT_EQ(w.mExtractKey(g.SZPATHOUT.view(), "0009ABCDEF", key), 0);
    EXPECT_EQ(w.mExtractKey(g.SZPATHOUT.view(), "0009ABCDEF01", key), 0);
    std::string alias;
    ASSERT_EQ(w.mGetAlias(g.SZPATHOUT.view(), "0009ABCDEF01", alias), 0);
    EXPECT_EQ(alias, "1234, Банк");
    std::string other = test::readFile(dir.str() + "/OPENKEY/ABCDEF/lpub.spr").substr(304, 304);
    ASSERT_EQ(w.mAddOpenKey(g.SZPATHOUT.view(), other, 'E'), 0);
    EXPECT_EQ(w.mExtractKey(g.SZPATHOUT.view(), "0002ABCDEF", key), 0);
    EXPECT_EQ(w.mExtractKey(g.SZPATHOUT.view(), "0009ABCDEF", key), 0);

    // A slot holding the subscriber's signature key alone (loaded by its number) still takes
    // the carrier's encryption key; only a carrier whose keys are all loaded is refused.
    ASSERT_TRUE(fs::defineDrive("L:", g.SZPATHOUT.view()));
    EXPECT_EQ(w.mInitKey("L:", "0009ABCDEF01"), 0);
    std::vector<verba::Slot> slots;
    auto slotOf = [&] {
        w.mGetDrvInfo(slots);
        for (const verba::Slot& s : slots)
            if (std::string(s.NUMP) == "0009ABCDEF01")
                return std::string(s.NUM);
        return std::string("none");
    };
    EXPECT_EQ(slotOf(), "");
    EXPECT_EQ(w.mInitKey("L:", ""), 0);
    EXPECT_EQ(slotOf(), "0009ABCDEF");
    EXPECT_EQ(w.mInitKey("L:", ""), verba::E_REDEFINE);
    (void)fs::removeDrive("L:", "");

    // A generation the library refuses (no series: an identifier of ten characters) leaves
    // none of the folders it made; the folder that was there before stays.
    GGK bad = g;
    bad.SZSER = "";
    bad.SZVDPATH = fs::fromPosix(dir.str()) + "\\gen\\y2026__0000_01\\";
    EXPECT_EQ(w.mCreateKeys(bad), -1);
    EXPECT_FALSE(fs::exists(bad.SZVDPATH.view()));
    EXPECT_TRUE(fs::exists(fs::fromPosix(dir.str()) + "\\gen"));
    std::string targets;
    (void)fs::queryDrive("L:", targets);
    EXPECT_EQ(targets.find("y2026__0000_01"), std::string::npos) << targets;
}

} // namespace
} // namespace tq
