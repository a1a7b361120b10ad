// Key selection by kind, the name of an encrypted file, and the default steps of a new form.
#include "../core/journal_fixture.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "exchange/engine/exd_engine_impl.h"
#include "exchange/engine/form/ext_copy_settings.h"
#include "platform/codepage.h"

namespace tq {
namespace {

struct Keys : test::JournalFixture {
    void SetUp() override {
        registerExchangeEngine(*exd);
        test::JournalFixture::SetUp();
        exd->SZBASEDIR = "cb\\";
        exd->SZVERBASIGN = "0001ABCDEF01";
        exd->SZVERBACODE = "0001ABCDEF";
        exd->SZVERBACODEFOR = "0002ABCDEF";
        exd->SZFNSVDISK = "K:";
        exd->SZFTSVDISK = "F:";
        exd->SZBASEDIRFTS = "fts\\";
        exd->SZVERBASIGNFTS = "0003FTSFTS01";
        exd->SZFTSPATH = "ftscrypt\\";
        exd->SZFTSCODEBY = "0003FTSFTS";
        exd->SZFTSCODEFOR = "0009FTSFTS";
        exd->SZVBKCODEFOR = "0008VBKVBK";
        exd->SZBASEDIRKFMA = "kfma\\";
        exd->SZVERBASIGNKFMA = "0004KFMKFM01";
    }
};

TEST_F(Keys, SelectionTablesByKind) {
    cExdKeys k(*exd);
    cExdKeys::SignChoice s;
    ASSERT_TRUE(k.signChoice(1, s));
    EXPECT_EQ(s.folder + s.drive + s.key, "cb\\K:0001ABCDEF01");
    ASSERT_TRUE(k.signChoice(9, s));
    EXPECT_EQ(s.folder + s.drive + s.key, "fts\\F:0003FTSFTS01");
    ASSERT_TRUE(k.signChoice(7, s));
    EXPECT_EQ(s.key, "0001ABCDEF01"); // the Bank of Russia key unless told otherwise
    exd->FSIGNKFMA = 1;
    ASSERT_TRUE(k.signChoice(7, s));
    EXPECT_EQ(s.folder + s.drive + s.key, "kfma\\K:0004KFMKFM01");

    cExdKeys::CryptChoice c;
    ASSERT_TRUE(k.cryptChoice(6, c));
    EXPECT_EQ(c.recipient, "0009FTSFTS");
    ASSERT_TRUE(k.cryptChoice(9, c));
    EXPECT_EQ(c.folder + c.drive + c.own + c.recipient, "ftscrypt\\F:0003FTSFTS0008VBKVBK");

    // Kinds 3, 5 and 8 only verify (5 and 8 decrypt): both selections refuse them.
    ui.on("Ключ подписи не задан", "Метод mSetSign: тип не понят ", BtnOk);
    ui.on("Ключ шифрования не задан", "mSetCrypt Type unknown ", BtnOk);
    for (int kind : {3, 5, 8, 0, 42}) {
        SCOPED_TRACE(kind);
        std::string id, name, own, rcpt, err;
        ui.clear();
        EXPECT_EQ(k.mSetSign(kind, id, name), 0);
        EXPECT_EQ(k.mSetCrypt_Short(kind, own, rcpt, err), 0);
        EXPECT_EQ(exd->FVDCURR, 0);
        // Each refusal names the kind and what was not done, before the program's own words.
        const auto boxes = ui.boxes();
        ASSERT_EQ(boxes.size(), 2u) << ui.transcript();
        const std::string head = "Для вида ключей " + std::to_string(kind);
        EXPECT_EQ(boxes[0].text.rfind(head + " ключ подписи не задается: подпись не выполнена", 0),
                  0u)
            << ui.transcript();
        EXPECT_EQ(boxes[1].text.rfind(head + " ключи шифрования не задаются", 0), 0u)
            << ui.transcript();
    }
    std::string folder;
    EXPECT_TRUE(k.verifyFolder(3, folder));
    EXPECT_TRUE(k.decryptChoice(8, c));
    EXPECT_FALSE(k.decryptChoice(3, c));
    // Without a crypto provider nothing is ever reported as done.
    std::string block = "данные", text;
    EXPECT_NE(k.mDecryptn(block, 1, text), 0);
    EXPECT_EQ(block, "данные");
}

TEST_F(Keys, EncryptedFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"report.xml", "report.vrb"}, {"REPORT.XML", "REPORT.vrb"}, {"a.Txt", "a.vrb"},
        {"a.xml.txt", "a.vrb"},       {"data.dat", "data.dat"},     {"b.txt.xml", "b.txt.vrb"},
    };
    for (const auto& [in, out] : cases) {
        std::string n = in;
        cExdKeys::mSetExt_vrb(n);
        EXPECT_EQ(n, out) << in;
    }
}

TEST_F(Keys, DefaultStepsFollowTheTransport) {
    ASSERT_EQ(exd->PQDEFSTEPS->records(), 8u);
    const Queue<tqDefStep>& q = *exd->PQDEFSTEPS;
    std::vector<int32_t> kinds;
    for (const tqDefStep& s : q)
        kinds.push_back(s.LSTEP);
    EXPECT_EQ(kinds, (std::vector<int32_t>{10, 1, 22, 2, 3, 4, 5, 35}));
    EXPECT_EQ(q[4].SZPARAM3.view().substr(0, 33), "B:" + std::string(31, ' '));
    EXPECT_EQ(q[5].SZPARAM1.size(), 33u + 33u + 18u);
    EXPECT_EQ(q[7].LSTATUS, 0);
    EXPECT_EQ(q[6].SZPARAM1, "~Path_S~\\~SendTo~.~NumForm~~RepType~~d1~");
    // A second initialisation keeps the queue; the settings load (flag 1) rebuilds it.
    exd->SZTRANSPORTTYPE = "3";
    exd->FUTA_KLIKOTXTKEEPFN = 1;
    exd->mFill_qDefSteps(0);
    EXPECT_EQ((*exd->PQDEFSTEPS)[6].SZPARAM1, "~Path_S~\\~SendTo~.~NumForm~~RepType~~d1~");
    exd->mFill_qDefSteps(1);
    EXPECT_EQ((*exd->PQDEFSTEPS)[6].SZPARAM1, "~Path_S~\\~FileName~");
    exd->FUTA_KLIKOTXTKEEPFN = 0;
    exd->mFill_qDefSteps(1);
    EXPECT_EQ((*exd->PQDEFSTEPS)[6].SZPARAM1, "~Path_S~\\~SendTo~.~NumForm~~RepType~~d1~");
}

TEST_F(Keys, ExtraCopyGroups) {
    exd->mPutIniValue("FNSAccExt_Flag", "101000");
    exd->mPutIniValue("FNSAccExt_Path3", "copies\\three\\");
    exd->mPutIniValue("FNSAccExt_OrigineRemove", "1");
    ExtCopySettings s;
    s.mLoadExtCopySettings(*exd);
    const tqExtCopy& g = s.GFTSEXT[3];
    EXPECT_EQ(g.FUSE, (std::array<int32_t, 6>{1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(g.SZPATH[2], "copies\\three\\");
    EXPECT_EQ(g.FFTS_ORIGINEREMOVE, 1);
    EXPECT_EQ(g.FFTS_ORIGINEOVERRIDE, 0);
    for (std::size_t i : {0u, 1u, 2u, 4u, 5u}) // missing keys: no copies
        EXPECT_EQ(s.GFTSEXT[i].FUSE, (std::array<int32_t, 6>{}));
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// An encryption that fails names the keys it was for, the setting that names the recipient's
// and the rule they keep; keys of two series are said to be so.
TEST_F(Keys, AFailedEncryptionNamesTheKeysAndTheirSetting) {
    cExdKeys k(*exd);
    ui.on("Шифрование не выполнено", "", BtnOk);
    std::string block = "данные";
    EXPECT_EQ(k.mCryptMem(block, 0, true, "0002ZZZZZZ", "0001ABCDEF"), 0);
    EXPECT_EQ(block, "данные");
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    const std::string text = ui.boxes()[0].text;
    for (const char* said : {"Шифрование не выполнено для ключа \"0002ZZZZZZ\" (ключ отправителя "
                             "\"0001ABCDEF\")",
                             "настройка \"Шифровать для\"", "должны быть одной серии",
                             "у этих ключей серии ZZZZZZ и ABCDEF", "Подробности: Ошибка"})
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << cp1251ToUtf8(text);
}

} // namespace
} // namespace tq
