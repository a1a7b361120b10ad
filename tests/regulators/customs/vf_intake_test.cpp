// The intake of what comes back on the bank's currency-violation archives, over archives made by
// the arj tool and files signed by the Verba-OW tools: the office's notice and the receipt on a
// message are bound to the latest sent record of the report their names key; a receipt's result
// code sets the entry's outcome; a notice for another bank binds nothing and stays out of the
// move.
#include "exchange/core/exd_journal.h"
#include "exchange/engine/engine_fixture.h"
#include "exchange/engine/intake/intake.h"
#include "exchange/engine/received_files.h"
#include "platform/clock.h"
#include "regulators/customs/currency_violations/vf_intake.h"
#include "support/scripted_ui.h"

namespace tq {
namespace {

using namespace modules::customs;

std::string notice(const char* arh) {
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><UV><ARH>") + arh +
           "</ARH><REZ_ARH>принят</REZ_ARH><DATE_ARH>31.01.2024</DATE_ARH>"
           "<TIME_ARH>09:00:00</TIME_ARH><DATE_UV>31.01.2024</DATE_UV><TIME_UV>10:11:12</TIME_UV>"
           "</UV>";
}

std::string receipt(const char* es, const char* rez) {
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><KVIT><REGN>1234</REGN>"
                       "<FILB>0000</FILB><ES>") +
           es +
           "</ES><SIZE_ES>100</SIZE_ES><DATE_ES>30.01.2024</DATE_ES><TIME_ES>09:00:00</TIME_ES>"
           "<REZ_ES>" +
           rez +
           "</REZ_ES><DATE_KVIT>31.01.2024</DATE_KVIT><TIME_KVIT>10:11:12</TIME_KVIT>"
           "<OPER>Петров</OPER><TEL_OPER>1</TEL_OPER></KVIT>";
}

struct VfIntake : test::EngineFixture {
    void SetUp() override {
        test::EngineFixture::SetUp();
        exd->mPutIniValue("szTransportType", "0");
        exd->mPutIniValue("szCryPath", keys("0001ABCDEF"));
        exd->mInit();
        exd->SZTRANSPORTTYPE = "0";
        exd->SZCRYPATH = keys("0001ABCDEF");
        exd->SZBANKREGN = "1234";
        exd->SZNUMFIL = "0000";
    }
    void TearDown() override {
        exd->mFree_qAr_Main(qAr);
        test::EngineFixture::TearDown();
    }
    std::string signedFile(const std::string& name, const std::string& body) {
        return test::verbaSigned(dir / "base", dir / "files" / std::to_string(++fileCount) / name,
                                 body, "0002ABCDEF01");
    }
    QAR& scan(const std::string& member, const std::string& body, bool isNotice) {
        const std::string bytes = test::arjArchive(dir / ("arj_" + std::to_string(++fileCount)),
                                                   "IN.ARJ", {{member, signedFile(member, body)}});
        QAR& e = test::receivedEntry(*exd, qAr, "IN.ARJ", bytes);
        cExdIntake in(*exd);
        Queue<qArjList> list;
        EXPECT_EQ(in.arj().mARJ_ListBuff(e.PTR, uint32_t(e.LSIZE), list), 0);
        EXPECT_EQ(isNotice ? mScanKVT_ARJ_onType_Uv(in, e, list)
                           : mScanKVT_ARJ_onType_Kvit(in, e, list),
                  0);
        return e;
    }
    int32_t sent(int32_t form, const char* okud) {
        return exd->journal().mAdd_EXDSent_Short(form, form, 0, "", "20240131101112", "20240131",
                                                 "12340000", okud);
    }

    Queue<QAR> qAr;
    int fileCount = 0;
};

// The notice binds the latest sent record of the report its transport file keys, whatever
// that record's status.
TEST_F(VfIntake, NoticeBindsTheLatestSentRecordOfItsReport) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const int32_t first = sent(3, "OS001");
    const int32_t latest = sent(5, "OS001");
    ASSERT_GT(first, 0);
    ASSERT_GT(latest, first);
    const std::string member = "UVARHOS_1234_0000_20240131_001.xml";
    const std::string text = notice("ARHOS_1234_0000_20240131_001.ARJ");
    QAR& e = scan(member, text, true);
    EXPECT_EQ(e.LTYPE, 16);
    EXPECT_EQ(e.LSUBTYPE, 0);
    EXPECT_EQ(e.SZTIED.str(), "1");
    EXPECT_EQ(e.FOK, 1);
    EXPECT_EQ(e.SZOKUD.str(), "OS001");
    EXPECT_EQ(e.SZRNKO.str(), "12340000");
    EXPECT_EQ(e.SZDTMO.str(), "20240131");
    EXPECT_EQ(e.ID_SENT, latest);
    EXPECT_EQ(e.ID_LIST, 5);
    EXPECT_EQ(e.LDATE_GF, dateFromYmd(2024, 1, 31));
    EXPECT_EQ(e.SZGTD_ESDT.str(), "UVARHOS_1234_0000_20240131_001");
    EXPECT_EQ(e.SZORIGINBUFF.str(), text);
    EXPECT_EQ(e.LORIGINBUFFLEN, int32_t(text.size()));
    EXPECT_EQ(e.GUV_XML.REZ_ARH.str(), "принят");
    EXPECT_TRUE(e.SZRESULTAT.str().ends_with("Записей -1")) << e.SZRESULTAT.str();
}

// A receipt's result code: "0" accepted, "1" refused, any other leaves the entry accepted with
// no result text; a name in lower case is still a receipt; keys with no sent record bind 0.
TEST_F(VfIntake, ReceiptResultCodeSetsTheOutcome) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const int32_t id = sent(4, "OS001");
    ASSERT_GT(id, 0);
    struct Case {
        const char *member, *es, *rez;
        int32_t fok;
        const char* text;
        int32_t idSent;
    };
    const Case cases[] = {
        {"KVITOS_1234_0000_20240131_001.xml", "OS_1234_0000_20240131_001.xml", "0", 1, "принято",
         id},
        {"kvitos_1234_0000_20240131_002.xml", "OS_1234_0000_20240131_001.xml", "1", -1,
         "НЕ принято", id},
        {"UVOS_1234_0000_20240131_003.xml", "OS_1234_0000_20240131_001.xml", "2", 1, "", id},
        {"UVOS_1234_0000_20240131_004.xml", "OS_1234_0000_20240131_009.xml", "0", 1, "принято", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        QAR& e = scan(c.member, receipt(c.es, c.rez), false);
        EXPECT_EQ(e.LTYPE, 16);
        EXPECT_EQ(e.SZTIED.str(), "2");
        EXPECT_EQ(e.FOK, c.fok);
        EXPECT_EQ(e.GKVT_XML.SZREZ_ES.str(), c.text);
        EXPECT_EQ(e.ID_SENT, c.idSent);
        EXPECT_EQ(e.ID_LIST, c.idSent ? 4 : 0);
    }
}

// A notice for another bank ends the walk: nothing is bound and the entry keeps the subtype
// that keeps it out of the move; a forged notice is refused the same way; a member of another
// kind is passed over.
TEST_F(VfIntake, NoticeForAnotherBankOrForgedBindsNothing) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    ASSERT_GT(sent(5, "OS001"), 0);
    const std::string text = notice("ARHOS_1234_0000_20240131_001.ARJ");
    {
        QAR& e = scan("UVARHOS_9999_0000_20240131_001.xml", text, true);
        EXPECT_EQ(e.ID_SENT, -1);
        EXPECT_EQ(e.LSUBTYPE, 1);
        EXPECT_EQ(e.FOK, -1);
        EXPECT_EQ(e.SZOKUD.str(), "4498У - Уведомление ТУ");
    }
    {
        const std::string member = "UVARHVBK_1234_0000_20240131_001.xml";
        std::string forged = signedFile(member, text);
        forged[forged.size() / 2] ^= 0x20;
        const std::string bytes = test::arjArchive(dir / "forged", "IN.ARJ", {{member, forged}});
        QAR& e = test::receivedEntry(*exd, qAr, "IN.ARJ", bytes);
        cExdIntake in(*exd);
        Queue<qArjList> list;
        ASSERT_EQ(in.arj().mARJ_ListBuff(e.PTR, uint32_t(e.LSIZE), list), 0);
        mScanKVT_ARJ_onType_Uv(in, e, list);
        EXPECT_EQ(e.ID_SENT, -1);
        EXPECT_EQ(e.LSUBTYPE, 1);
        EXPECT_EQ(e.FOK, -1);
    }
    {
        QAR& e = scan("UVOS_1234_0000_20240131_001.xml", text, true);
        EXPECT_EQ(e.ID_SENT, -1);
        EXPECT_EQ(e.LSUBTYPE, 0);
        EXPECT_EQ(e.FOK, 1);
    }
}

} // namespace
} // namespace tq
