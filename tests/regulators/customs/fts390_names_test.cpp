// The 390-P file names: the key a receipt finds its message by, the parts a name is read into,
// the boxes a questionable name shows; the check-result texts and the error list of a read.
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "regulators/customs/fts390/fts390_handler.h"
#include "regulators/customs/fts390/fts390_names.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq::modules::customs {
namespace {

struct NameCase {
    const char* name;
    int rc;
    const char* okud;
    int32_t type;
    const char* descr;
    const char* replyOn;
};

TEST(Fts390Names, KeysAndClassesOfEveryKind) {
    const NameCase cases[] = {
        // A decision to suspend and one to cancel: route "__", kind, letter, customs code, number.
        {"TPOA0001_1234201903050_00001.xml", 0, "__TPOA123400001", 4, "-Приостановление", ""},
        {"TOOB0001_1234201903050_00002.xml", 0, "__TOOB123400002", 4, "-Отмена приостановления",
         ""},
        // A notification reads its whole second part as the date.
        {"UV1BANK_20190305_00003.xml", 0, "__UV100003", 2, "-Уведомление", ""},
        // The bank's confirmation and refusal, and the customs' receipt on a confirmation.
        {"PB1_TPOA0001_1234201903050_00001.xml", 0, "1_TPOA123400001", 3,
         "Подтверждение-Приостановление", "TPOA0001_1234201903050_00001.xml"},
        {"PB2_TPOA0001_1234201903050_00001.xml", 0, "3_TPOA123400001", 3,
         "Отказ в исполнении-Приостановление", "TPOA0001_1234201903050_00001.xml"},
        {"KVT_PB1_TPOA0001_1234201903050_00001.xml", 0, "12TPOA123400001", 3,
         "Подтверждение-Приостановление", "PB1_TPOA0001_1234201903050_00001.xml"},
        // A customs receipt on a decision itself, and on a prefixed bank message.
        {"KVT_TPOA0001_1234201903050_00001.xml", 0, "_2TPOA123400001", 3,
         "Квитанция-Приостановление", "TPOA0001_1234201903050_00001.xml"},
        {"KVT_BNS_TPOA0001_1234201903050_00004.xml", 0, "22TPOA123400004", 3,
         "Квитанция-Приостановление", "BNS_TPOA0001_1234201903050_00004.xml"},
        {"BNS_TPOA0001_1234201903050_00004.xml", 0, "2_TPOA123400004", 4, "-Приостановление", ""},
        // Archives: from customs, to customs, and the TU notice on the bank's archive.
        {"AFT_FTS0000_0254_20190305_00007.arj", 0, "__AFTI00007", 0, " Арх.файл", ""},
        {"AFT_0254_FTS0000_20190305_00008.arj", 0, "__AFTO00008", 0, " Арх.файл", ""},
        {"IZVTTUB_AFT_0254_FTS0000_20190305_00008.xml", 0, "_1IZV19030500008", 3,
         "Извещение на  Арх.файл", "AFT_0254_FTS0000_20190305_00008.xml"},
        // A customs receipt on the bank's archive builds no key.
        {"KVT_AFT_0254_FTS0000_20190305_00008.xml", kFts390NameUnknown, "", 3, "Квитанция", ""},
        // Five parts are none of the kinds.
        {"ABC_D_E_F_G.xml", kFts390NameUnknown, "", 0, "", ""},
        {"", kFts390NameEmpty, "", 0, "", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        GFTS390P_FT g;
        EXPECT_EQ(mParseFileName(c.name, 1, g), c.rc);
        EXPECT_EQ(g.SZOKUD.str(), c.okud);
        EXPECT_EQ(g.LTYPE, c.type);
        EXPECT_EQ(g.SZDESCR.str(), c.descr);
        if (*c.replyOn) {
            EXPECT_EQ(g.SZREPLYON.str(), c.replyOn);
        }
    }
}

// Each valid name beside its hostile twins: a separator, a control character, a character no
// folder holds, an impossible day or month, a name longer than the disk allows. The valid one
// gets its key, the twins get none.
TEST(Fts390Names, NamesNoFormatHasGetNoKey) {
    for (const char* valid :
         {"TPOA0001_1234201903050_00001.xml", "UV1BANK_20190305_00003.xml",
          "PB1_TPOA0001_1234201903050_00001.xml", "AFT_FTS0000_0254_20190305_00007.arj",
          "IZVTTUB_AFT_0254_FTS0000_20190305_00008.xml"}) {
        SCOPED_TRACE(valid);
        GFTS390P_FT g;
        EXPECT_EQ(mParseFileName(valid, 1, g), 0);
        EXPECT_FALSE(g.SZOKUD.empty());
        std::vector<std::string> twins;
        for (const char* bad : {"/", "\t", "\n", "<", "|", "\"", ":", "\\", "*"}) {
            std::string t = valid;
            t.insert(2, bad);
            twins.push_back(t);
        }
        for (const char* date : {"20190231", "20191305", "20190005", "20190300"}) {
            std::string t = valid;
            t.replace(t.find("20190305"), 8, date);
            twins.push_back(t);
        }
        std::string longName = valid;
        longName.insert(longName.rfind('_') + 1, std::string(300, '0'));
        twins.push_back(longName);
        for (const std::string& bad : twins) {
            SCOPED_TRACE(bad);
            EXPECT_EQ(mParseFileName(bad, 1, g), kFts390NameUnknown);
            EXPECT_EQ(g.SZOKUD.str(), "");
        }
    }
    auto r = test::tqtool({"fts390-name", "TPOA0001_1234201902310_00001.xml"});
    EXPECT_NE(r.exitCode, 0) << r.out;
    r = test::tqtool({"fts390-name", "TPOA0001_1234201903050_00001.xml"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST(Fts390Names, PartsOfAMessageAndOfAnArchive) {
    GFTS390P_FT g;
    ASSERT_EQ(mParseFileName("TPOA7707083893_1234201903050_00001.XML", 0, g), 0);
    EXPECT_EQ(g.SZTYPE[0].str(), "TPO");
    EXPECT_EQ(g.SZA.str(), "A");
    EXPECT_EQ(g.SZCODEBANK.str(), "7707083893");
    EXPECT_EQ(g.SZCODENALOG.str(), "1234");
    EXPECT_EQ(g.SZDATE.str(), "20190305");
    EXPECT_EQ(g.LDATE, dateFromYmd(2019, 3, 5));
    EXPECT_EQ(g.SZNNN.str(), "00001");
    EXPECT_EQ(g.SZEXT.str(), "xml"); // lower case, the name itself keeps its letters
    EXPECT_EQ(g.SZFN.str(), "TPOA7707083893_1234201903050_00001");

    ASSERT_EQ(mParseFileName("AFT_FTS0000_0254_20190305_00007.arj", 0, g), 0);
    EXPECT_EQ(g.SZCODEBANK.str(), "0254");
    EXPECT_EQ(g.SZDIRECTION.str(), "I");
    EXPECT_EQ(g.SZSENDER.str(), "FTS0000");
    EXPECT_EQ(g.SZRECEIVER.str(), "0254");
    EXPECT_EQ(g.LDATE, dateFromYmd(2019, 3, 5));

    // Two kinds in order: the receipt and the confirmation it answers, then the decision.
    ASSERT_EQ(mParseFileName("KVT_PB1_TPOA0001_1234201903050_00001.xml", 0, g), 0);
    EXPECT_EQ(g.SZTYPE[0].str(), "KVT");
    EXPECT_EQ(g.SZTYPE[1].str(), "PB1");
    EXPECT_EQ(g.SZTYPE[2].str(), "TPO");
}

TEST(Fts390Names, QuestionableNamesAreShownUnlessQuiet) {
    test::ScriptedUi ui;
    ui.on("", "Непонятный (отправитель-получатель) |AFT|AFT_0254_0255_20190305_00001.arj", BtnOk);
    ui.on("", "Извещение пришло не архивный файл IZVTTUB_PB1_X.xml", BtnOk);
    ui.on("", "Нераспознано xyz в xyza0001", BtnOk);
    GFTS390P_FT g;
    // Neither party is customs: the key is built all the same.
    EXPECT_EQ(mParseFileName("AFT_0254_0255_20190305_00001.arj", 0, g), kFts390NameParties);
    EXPECT_EQ(g.SZOKUD.str(), "__AFT00001");
    EXPECT_EQ(mParseFileName("AFT_0254_0255_20190305_00001.arj", 1, g), kFts390NameParties);
    EXPECT_EQ(mParseFileName("IZVTTUB_PB1_X.xml", 0, g), kFts390NameUnknown);
    EXPECT_EQ(mParseFileName("IZVTTUB_PB1_X.xml", 1, g), kFts390NameUnknown);
    // A name without a dot is read in lower case; an unknown kind is shown even when quiet.
    EXPECT_EQ(mParseFileName("XYZA0001_1234201903050_00001", 1, g), kFts390NameUnknown);
    ASSERT_EQ(ui.boxes().size(), 3u) << ui.transcript();
    for (const test::Box& b : ui.boxes())
        EXPECT_EQ(b.caption, "Имя файла 390-П не распознано");
}

TEST(Fts390Handler, CheckTextsKnownAndUnknown) {
    cEXD_FTS390p h;
    std::string text = "прежний";
    h.mRezProverkiText("10", text);
    EXPECT_EQ(text, "прежний");
    h.mRezProverkiText("01", text);
    EXPECT_EQ(text, "Положительный результат проверки");
    h.mRezProverkiText("07", text);
    EXPECT_EQ(text.back(), ';');
    EXPECT_EQ(h.mInit(), 0);
    EXPECT_EQ(h.SZINIFILE.str(), "data\\TQ_FTS390p.ini");
}

} // namespace
} // namespace tq::modules::customs
