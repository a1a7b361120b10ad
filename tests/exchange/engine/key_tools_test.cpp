// The key tools on the GOST stand-in of Verba-OW: the sign-and-encrypt test (the encrypted
// text opens with the recipient's key and, asked for, with the sender's own), the signature
// status of a block, the stripping of a file, the decryption tool on a received file, the
// own and customs keys of a key folder, and key generation with its registration cards.
#include "engine_fixture.h"

#include "crypto/verba/wbotho.h"
#include "exchange/engine/tools/decrypt_tool.h"
#include "exchange/engine/tools/gen_keys.h"
#include "exchange/engine/tools/key_cards.h"
#include "exchange/engine/tools/key_folder.h"
#include "exchange/engine/tools/sign_key_dirs.h"
#include "exchange/engine/tools/test_sign.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;

struct KeyTools : test::EngineFixture {
    // Decrypts with a subscriber's key through the test-support tool: the plain bytes.
    std::string decryptAs(const char* id, const std::string& data) {
        sfs::path f = dir / "dec.bin";
        test::writeFile(f, data);
        auto r = test::tqtool({"verba-decrypt", (dir / "base").string(), id, f.string()});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return test::readFile(f);
    }
    static std::string record(std::string_view id, char kind, std::string_view owner) {
        std::string r(304, '\0');
        r.replace(0, id.size(), id);
        r[13] = kind;
        std::string o(owner);
        o.resize(120, ' ');
        r.replace(14, 120, o);
        return r;
    }
};

TEST_F(KeyTools, SignThenEncryptOpensForTheRecipientAndTheSender) {
    cExdTestSign t(*exd);
    ASSERT_TRUE(t.Execute(0, 0, "Данные для подписания", false));
    EXPECT_TRUE(t.signedText.empty());
    EXPECT_TRUE(t.cryptText.empty());

    ASSERT_TRUE(t.Execute(1, 1, "Данные для подписания   ", true)) << ui.transcript();
    EXPECT_EQ(t.signedText.size(), std::string("Данные для подписания").size() + 11 + 87);
    EXPECT_EQ(t.status.rfind("Статус: 0 - подпись верна. Подписан: 0001ABCDEF01", 0), 0u)
        << cp1251ToUtf8(t.status);
    EXPECT_EQ(t.cryptOwn, "0001ABCDEF");
    EXPECT_EQ(t.cryptFor, "0002ABCDEF");
    EXPECT_EQ(t.cryptLength, t.cryptText.size());
    // The encrypted text is the signed one, and it opens for both keys.
    EXPECT_EQ(decryptAs("0002ABCDEF01", t.cryptText), t.signedText);
    EXPECT_EQ(decryptAs("0001ABCDEF01", t.cryptText), t.signedText);
    EXPECT_EQ(exd->FVDCURR, 0);

    // Without the sender's copy only the recipient opens it.
    ASSERT_TRUE(t.Execute(0, 1, "abc", false));
    EXPECT_EQ(decryptAs("0002ABCDEF01", t.cryptText), "abc");
    sfs::path f = dir / "dec.bin";
    test::writeFile(f, t.cryptText);
    EXPECT_NE(test::tqtool({"verba-decrypt", (dir / "base").string(), "0001ABCDEF01", f.string()})
                  .exitCode,
              0);

    ui.on("Тест подписи и шифрования", "Текст длиннее 1024 байт", BtnOk, 1);
    EXPECT_FALSE(t.Execute(1, 0, std::string(1025, 'x'), false));
}

// Keys that do not load from the folder the window names: the box carries the window's title
// and names the keys and the folder, the failed call only as its detail.
TEST_F(KeyTools, KeysThatDoNotLoadFromAFolderAreNamedWithIt) {
    cExdTestSign t(*exd);
    ui.allowAll();
    const std::string missing = fs::fromPosix((dir / "нет").string());
    EXPECT_FALSE(t.SignWithFolder(missing, "0001ABCDEF01", "abc"));
    EXPECT_FALSE(t.CryptWithFolder(missing, "0001ABCDEF", "0002ABCDEF", "abc"));
    std::vector<test::Box> ours;
    for (const test::Box& b : ui.boxes())
        if (b.caption == "Тест подписи и шифрования")
            ours.push_back(b);
    ASSERT_EQ(ours.size(), 2u) << ui.transcript();
    EXPECT_EQ(ours[0].text, "Ключ подписи \"0001ABCDEF01\" не загружен из папки \"" + missing +
                                "\": подпись не выполнена. Проверьте ключ и папку.||"
                                "Подробности: ~self.mSetSign_Path()");
    EXPECT_EQ(ours[1].text.rfind("Ключи шифрования \"0001ABCDEF\" и \"0002ABCDEF\" не "
                                 "загружены из папки \"" + missing + "\"",
                                 0),
              0u)
        << ours[1].text;
    for (const test::Box& b : ui.boxes())
        EXPECT_NE(b.caption, "mTestSign");
}

TEST_F(KeyTools, SignatureStatusAndStrippingAFile) {
    sfs::path f = dir / "signed.txt";
    test::writeFile(f, "текст");
    ASSERT_EQ(
        test::tqtool({"verba-sign", (dir / "base").string(), "0002ABCDEF01", f.string()}).exitCode,
        0);
    ASSERT_EQ(
        test::tqtool({"verba-sign", (dir / "base").string(), "0001ABCDEF01", f.string()}).exitCode,
        0);
    cExdKeys k(*exd);
    std::string status = "было";
    exdWBotho(*exd).SZBASEDIR = keys("0001ABCDEF");
    ASSERT_EQ(k.mCheckMemSignStatus(test::readFile(f), status), 0);
    EXPECT_NE(status.find("Статус: 0 - подпись верна. Подписан: 0002ABCDEF01"), std::string::npos)
        << cp1251ToUtf8(status);
    EXPECT_NE(status.find("; Статус: 0 0001ABCDEF01"), std::string::npos) << cp1251ToUtf8(status);

    EXPECT_EQ(k.mDelSign(fs::fromPosix(f.string())), 0);
    EXPECT_EQ(test::readFile(f), "текст");
    // A block that is not signed: the library's code, its text before what the status held.
    status = "было";
    ui.on("Подпись не проверена", "", BtnOk, 1);
    EXPECT_NE(k.mCheckMemSignStatus("текст", status), 0);
    EXPECT_NE(status.find(" было"), std::string::npos);
}

TEST_F(KeyTools, TheDecryptionToolOpensChecksAndStripsAReceivedFile) {
    sfs::path in = dir / "in";
    sfs::create_directories(in);
    sfs::path f = in / "answer.txt";
    test::writeFile(f, "ответ регулятора");
    ASSERT_EQ(
        test::tqtool({"verba-sign", (dir / "base").string(), "0002ABCDEF01", f.string()}).exitCode,
        0);
    ASSERT_EQ(test::tqtool({"verba-encrypt", (dir / "base").string(), "0002ABCDEF01",
                            "0001ABCDEF01", f.string()})
                  .exitCode,
              0);
    test::writeFile(in / "answer.txt.decrypt", "старое");
    // The opener has loaded the bank's keys.
    {
        tcWBotho& w = exdWBotho(*exd);
        ASSERT_EQ(w.mInit(), 0);
        ASSERT_TRUE(fs::defineDrive("K:", keys("0001ABCDEF")));
        int rc = w.mInitKey("K:", "");
        ASSERT_TRUE(rc == 0 || rc == verba::E_REDEFINE) << rc;
        (void)fs::removeDrive("K:", keys("0001ABCDEF"));
    }
    cExdDecryptTool t(*exd);
    ASSERT_EQ(t.run(fs::fromPosix(f.string()), 1), 0) << ui.transcript();
    std::string all;
    for (const std::string& l : t.report)
        all += l + "\n";
    EXPECT_NE(all.find("Абонент 0001ABCDEF"), std::string::npos) << cp1251ToUtf8(all);
    EXPECT_NE(all.find("Отправитель 0002ABCDEF"), std::string::npos) << cp1251ToUtf8(all);
    EXPECT_NE(all.find("Файл успешно расшифрован: "), std::string::npos) << cp1251ToUtf8(all);
    EXPECT_NE(all.find("Кол-во подписей в файле"), std::string::npos);
    EXPECT_NE(all.find(" Подпись верна Имя: 0002ABCDEF01"), std::string::npos) << cp1251ToUtf8(all);
    EXPECT_NE(all.find("Все подписи удалены из файла: "), std::string::npos);
    EXPECT_EQ(test::readFile(in / "answer.txt.decrypt"), "ответ регулятора");

    ui.on("", "Файл не найден! ", BtnOk, 1);
    EXPECT_EQ(t.run(fs::fromPosix((in / "none.txt").string()), 1), -1);
    ui.on("", "Не предусмотрено", BtnOk, 1);
    EXPECT_EQ(t.run(fs::fromPosix(f.string()), 3), -1);
}

TEST_F(KeyTools, OwnAndCustomsKeysOfAKeyFolder) {
    sfs::path k = dir / "kf";
    sfs::create_directories(k / "DB1");
    sfs::create_directories(k / "HD1");
    sfs::create_directories(k / "OpenKey" / "ABCDEF");
    test::writeFile(k / "DB1" / "num", "0005ABCDEF и дальше");
    test::writeFile(k / "HD1" / "0005.pub",
                    record("0004ABCDEF", 1, "Другой") + record("0005ABCDEF", 2, "Банк Рога"));
    test::writeFile(k / "OpenKey" / "ABCDEF" / "lpub.spr",
                    record("0001ABCDEF", 1, "ЦБ РФ") + record("0777ABCDEF", 1, "ФТС 2013 Москва") +
                        record("0778ABCDEF", 1, "ФС России"));
    std::string own, ownName, reg, regName;
    ASSERT_EQ(
        cExdKeyFolder::mFindOwnAndFTSKey(fs::fromPosix(k.string()), own, ownName, reg, regName), 0);
    EXPECT_EQ(own, "0005ABCDEF");
    EXPECT_EQ(ownName, "Банк Рога");
    EXPECT_EQ(reg, "0777ABCDEF");
    EXPECT_EQ(regName, "ФТС 2013 Москва");
    // Without a blank the first ten characters; a missing directory is named.
    test::writeFile(k / "DB1" / "num", "0005ABCDEFXYZ");
    ASSERT_EQ(
        cExdKeyFolder::mFindOwnAndFTSKey(fs::fromPosix(k.string()), own, ownName, reg, regName), 0);
    EXPECT_EQ(own, "0005ABCDEF");
    sfs::remove(k / "OpenKey" / "ABCDEF" / "lpub.spr");
    ui.on("", "Не найден файл ", BtnOk, 1);
    EXPECT_EQ(
        cExdKeyFolder::mFindOwnAndFTSKey(fs::fromPosix(k.string()), own, ownName, reg, regName),
        -1);
}

// The directory-signing window maps its key folder on "B:" and reads the keys there; a carrier
// without keys hides both buttons with the library's text; a mapping that went away meanwhile is
// said on closing with the system's code.
TEST_F(KeyTools, TheDirectorySigningWindowSaysAMappingItCouldNotRemove) {
    sfs::create_directories(dir / "empty");
    const std::string folder = fs::fromPosix((dir / "empty").string());
    {
        cExdSignKeyDirs w(*exd);
        w.open(folder, folder);
        std::string targets;
        ASSERT_TRUE(bool(fs::queryDrive("B:", targets)));
        EXPECT_NE(targets.find(folder), std::string::npos) << targets;
        EXPECT_FALSE(w.signShown);
        EXPECT_FALSE(w.cryptShown);
        EXPECT_FALSE(w.errorS.empty());
        ASSERT_TRUE(bool(fs::removeDrive("B:", folder)));
        ui.on("", "Ошибка удаления виртуального диска \"B:\". Путь \"" + folder + "\"|Код = 2",
              BtnOk, 1);
    }
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

TEST_F(KeyTools, KeyGenerationWritesTheSetAndItsCards) {
    int32_t lo = 0, hi = 0;
    EXPECT_FALSE(cExdGenKeys::range("0110", lo, hi));
    EXPECT_TRUE(cExdGenKeys::range("01-10", lo, hi));
    EXPECT_EQ(lo * 100 + hi, 110);
    EXPECT_FALSE(cExdGenKeys::range("0-10", lo, hi));
    // A limit a four-digit key number (or a two-digit personal code) cannot reach limits
    // nothing, nor does a range the wrong way round.
    EXPECT_FALSE(cExdGenKeys::range("9000-20000", lo, hi));
    EXPECT_FALSE(cExdGenKeys::range("10-5", lo, hi));
    EXPECT_FALSE(cExdGenKeys::range("01-100", lo, hi, 99));
    EXPECT_FALSE(cExdGenKeys::range("-5-10", lo, hi));

    exd->mPutIniValue("szGenPath", fs::fromPosix((dir / "gen").string()));
    exd->mPutIniValue("szGenSignNums", "03-10");
    exd->mPutIniValue("szGenTUName", "-");
    exd->mPutIniValue("szBankName", "Банк");
    exd->mPutIniValue("szGenFIO", "");
    cExdGenKeys g(*exd);
    ASSERT_TRUE(g.open());
    EXPECT_EQ(g.signNum, 3);
    // The key-number range the settings show by default limits the key number too.
    EXPECT_TRUE(g.keyLimited);
    EXPECT_EQ(g.keyLow * 10000 + g.keyHigh, 47764780);
    EXPECT_EQ(g.keyNum, 4776);
    EXPECT_EQ(g.g.SZATTRIB.str(), "1234, Банк");
    g.g.SZFIO = "Петров";
    g.computeAttributes();
    EXPECT_EQ(g.g.SZATTRIB.str(), "1234, Банк,Петров");
    g.g.SZSER = "123456";
    g.keyNum = 7;
    g.g.FGENSIGN = 0;
    g.computeOutputFolder(2019);
    EXPECT_EQ(g.g.SZVDPATH.str(), fs::fromPosix((dir / "gen").string()) + "\\y2019_123456_0007\\");
    g.g.FGENSIGN = 1;
    g.computeOutputFolder(2019);
    EXPECT_EQ(g.g.SZVDPATH.str(),
              fs::fromPosix((dir / "gen").string()) + "\\y2019_123456_0007_03\\");

    g.g.LSETHD = 0;
    // Without its six-character series nothing is made, not even the output folder.
    g.g.SZSER = "";
    ui.on("Внимание!", "Серия ключей должна состоять из 6 символов!", BtnOk, 1);
    EXPECT_EQ(g.create(), -1);
    EXPECT_FALSE(sfs::exists(dir / "gen"));
    // A value the key identifiers or the output folder cannot hold is refused, naming the
    // field, and nothing is made.
    struct Wrong {
        const char* series;
        int32_t keyNum, signNum;
        const char* regn;
        const char* said;
    } wrong[] = {
        {"..\\..\\", 7, 3, "1234", "Серия: серия ключей - 6 латинских букв или цифр"},
        {"12345А", 7, 3, "1234", "Серия: серия ключей - 6 латинских букв или цифр"},
        {"123456", 4781, 3, "1234", "Номер ключа: от 4776 до 4780. Введено \"4781\""},
        {"123456", 4777, 11, "1234", "Личный код: от 3 до 10. Введено \"11\""},
        {"123456", 4777, 3, "0000", "Рег.номер: регистрационный номер не может быть 0000"},
    };
    for (const Wrong& w : wrong) {
        SCOPED_TRACE(w.said);
        ui.clear();
        g.g.SZSER = w.series;
        g.keyNum = w.keyNum;
        g.signNum = w.signNum;
        g.g.SZBANKREGN = w.regn;
        ui.on("Ключи не созданы", w.said, BtnOk, 1);
        EXPECT_EQ(g.create(), -1);
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_FALSE(sfs::exists(dir / "gen"));
    }
    ui.clear();
    g.g.SZBANKREGN = "1234";
    g.signNum = 3;
    // The settings' range is the one the generation keeps to.
    exd->mPutIniValue("szGenKeyNums", "1-10");
    g.loadSettings();
    g.keyNum = 7;
    g.g.SZSER = "123456";
    ASSERT_EQ(g.create(), 0) << ui.transcript();
    EXPECT_EQ(exd->mGetIniValue("GenKeyes_LastSer", ""), "123456");

    // The new carrier is a key folder: the key lists show its keys, and the tools find the
    // subscriber and its own public key there.
    Queue<tqExdKey> sign, crypt;
    exd->mSelectKey_Fill(0, 2, g.g.SZPATHOUT.view(), sign, crypt);
    ASSERT_EQ(crypt.records(), 1u);
    EXPECT_EQ(crypt[1].KEY_ID, "0007123456");
    ASSERT_EQ(sign.records(), 1u);
    EXPECT_EQ(sign[1].KEY_ID, "0007123456"
                              "03");
    std::string own, ownName, reg, regName;
    EXPECT_EQ(cExdKeyFolder::mFindOwnAndFTSKey(g.g.SZPATHOUT.view(), own, ownName, reg, regName), 0)
        << ui.transcript();
    EXPECT_EQ(own, "0007123456");
    EXPECT_EQ(ownName, "1234, Банк,Петров");
    cExdKeyCards cards(*exd);
    tqKeyCardRequest r;
    r.SZBANK = "ГУ";
    r.SZREGNUM = "777";
    ASSERT_TRUE(cards.mPrintKeyCards(g.g.SZVDPATH.view(), r)) << ui.transcript();
    ASSERT_EQ(cards.cards.size(), 2u);
    EXPECT_TRUE(cards.cards[0].encryption);
    EXPECT_EQ(cards.cards[0].keyNumber, "0007");
    EXPECT_EQ(cards.cards[1].personalCode, "03");
    EXPECT_NE(cards.cards[1].owner.find("Петров"), std::string::npos);
    EXPECT_EQ(cards.pages.pages.size(), 2u);
    EXPECT_EQ(cards.cards[0].dump[0].substr(0, 3), "01:");

    // Two encryption keys and no key number: the mask and the count, no encryption card.
    test::writeFile(fs::toPosix(g.g.SZVDPATH.str() + "9999.pub"), std::string(300, 'x'));
    ui.on("", "|Записей 2", BtnOk, 1);
    ASSERT_TRUE(cards.mPrintKeyCards(g.g.SZVDPATH.view(), r));
    ASSERT_EQ(cards.cards.size(), 1u);
    EXPECT_FALSE(cards.cards[0].encryption);
}

} // namespace
} // namespace tq
