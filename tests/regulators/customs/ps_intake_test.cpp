// The intake of what comes back on deal-passport files, over archives made by the arj tool and
// receipts signed by the Verba-OW tools: customs' and the tax service's receipts are read into
// lines bound by passport key and bank; a forged receipt and a receipt for another bank are
// refused; the office's notice in code page 866 is read, and one for another branch stops the
// walk.
#include "customs_intake_fixture.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "platform/codepage.h"
#include "ps_receipt_texts.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/deal_passports/ps_intake.h"
#include "support/scripted_ui.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using sfs::path;
using namespace modules::customs;
using test::psCustomsReceipt;
using test::psTaxReceipt;

struct PsIntake : test::CustomsIntakeFixture {
    void SetUp() override {
        test::CustomsIntakeFixture::SetUp();
        exd->mPutIniValue("szFTSSavePath", fs::fromPosix((dir / "kvt").string()) + "\\");
        exd->moduleSettings.set(customs_keys::szFTSSavePath,
                                fs::fromPosix((dir / "kvt").string()) + "\\");
    }
    void TearDown() override {
        exd->mFree_qAr_Main(qAr);
        test::CustomsIntakeFixture::TearDown();
    }
    QAR& scan(const std::string& name, const std::string& bytes, int type) {
        QAR& e = test::receivedEntry(*exd, qAr, name, bytes);
        cExdIntake in(*exd);
        Queue<qArjList> list;
        EXPECT_EQ(in.arj().mARJ_ListBuff(e.PTR, uint32_t(e.LSIZE), list), 0);
        const int rc = type == 7    ? mScanKVT_ARJ_onType_FTS_PS(in, e, list)
                       : type == 15 ? mScanKVT_ARJ_onType_FNS_PS(in, e, list)
                       : type == 12 ? mScanKVT_ARJ_onType_FNS_PS_UVPSKR(in, e, list)
                                    : mScanKVT_ARJ_onType_PS_UVXML(in, e, list);
        EXPECT_EQ(rc, 0);
        return e;
    }
    // Each line as "level name status flag code".
    static std::vector<std::string> listed(const QAR& e) {
        std::vector<std::string> out;
        if (Queue<tqFnsRow>* rows = rowsOf<tqFnsRow>(e.PQFNS))
            for (const tqFnsRow& r : *rows)
                out.push_back(std::to_string(r.LEVEL) + " " + r.STR.str() + " " +
                              std::to_string(r.LSTYLE01) + " " + std::to_string(r.FLAG) + " " +
                              std::to_string(r.CODE));
        return out;
    }

    Queue<QAR> qAr;
};

const std::string kPassportFile = "PS12345678_1234_0000_1_9.xml";

// Customs' receipts: the first letter of a trusted receipt's name gives its result; a forged
// receipt is kept aside and refused, one on another bank's file is refused; the lines carry the
// key and the bank of the file they answer.
TEST_F(PsIntake, CustomsReceiptsAreReadAndUntrustedOnesRefused) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    std::string forged = signedFile("F_3.xml", psCustomsReceipt("1234", kPassportFile.c_str()));
    forged[forged.size() / 2] ^= 0x20;
    const std::string nested =
        arj("TRNS.ARJ",
            {{"F_1.xml", signedFile("F_1.xml", psCustomsReceipt("1234", kPassportFile.c_str()))},
             {"E_2.xml",
              signedFile("E_2.xml", psCustomsReceipt("1234", "PS87654321_1234_0002_2_9.xml"))},
             {"F_3.xml", forged},
             {"F_4.xml",
              signedFile("F_4.xml", psCustomsReceipt("9999", "PS11111111_9999_0000_1_9.xml"))}});
    const std::string envelope = arj("KVIT.ARJ", {{"FTSPS_1234_0000_20240131_001.ARJ", nested}});
    QAR& e = scan("KVIT.ARJ", envelope, 7);
    EXPECT_EQ(e.LTYPE, 13);
    EXPECT_EQ(e.LSUBTYPE, 0);
    EXPECT_EQ(e.SZTIED.str(), "2");
    EXPECT_EQ(e.FOK, -1);
    EXPECT_EQ(e.SZRESULTAT.str(), "принято 1 из 4 ФТС ");
    EXPECT_EQ(e.SZDTMG.str(), "20240131101112");
    const std::vector<std::string> expected = {"1 ФТС  квитанция 1 0 0", "2 F_1.xml 2 1 0",
                                               "2 E_2.xml 3 1 0", "2 F_3.xml 3 0 0",
                                               "2 F_4.xml 3 0 0"};
    EXPECT_EQ(listed(e), expected);
    Queue<tqFnsRow>& rows = *rowsOf<tqFnsRow>(e.PQFNS);
    EXPECT_EQ(rows[1].SZSTR2.str(), "KVIT.ARJ");
    const tqFnsRow& f = rows[2];
    EXPECT_EQ(f.SZOKUD.str(), "12345678_1");
    EXPECT_EQ(f.SZRNKO.str(), "1234");
    EXPECT_EQ(f.SZORIGINMESS.str(), kPassportFile);
    EXPECT_EQ(f.SZDATE.str(), "20240131101112");
    EXPECT_EQ(f.SZFNTR.str(), "KVIT.ARJ");
    EXPECT_EQ(f.SZRESULT.str(), "ЭС принято");
    EXPECT_EQ(f.SZORIGINFILE.str(),
              exd->moduleSettings.text(customs_keys::szFTSSavePath) + "2024\\01\\31\\");
    EXPECT_EQ(f.SZORIGINBUFF.str(), psCustomsReceipt("1234", kPassportFile.c_str()));
    EXPECT_NE(f.SZBUFF.str().find(kPassportFile), std::string::npos);
    EXPECT_EQ(f.SZBUFF.str().find("DATE_REZ"), std::string::npos);
    EXPECT_EQ(rows[3].SZRNKO.str(), "12340002");
    EXPECT_EQ(rows[3].SZRESULT.str(), "ЭС не принято");
    // The forged receipt is kept as it came, where nothing moves it from.
    EXPECT_EQ(rows[4].SZSTR2.str(), "04");
    ASSERT_FALSE(rows[4].SZTEMPFILE.empty());
    EXPECT_EQ(test::readFile(fs::toPosix(rows[4].SZTEMPFILE.view())), forged);
    EXPECT_NE(rows[4].SZTEMPFILE.str().find("Quarantine"), std::string::npos);
    EXPECT_EQ(rows[5].SZSTR2.str(), "10");
}

// The tax service's receipts: the passport type of the file names where the receipt comes
// from, the receipt's errors its result; the readable text keeps the transfer date.
TEST_F(PsIntake, TaxServiceReceiptsKeepTheirSourceAndResult) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const std::string nested =
        arj("TRNS.ARJ",
            {{"K1.xml", signedFile("K1.xml", psTaxReceipt("PS12345678_1234_0000_6_9.xml", false))},
             {"K2.xml", signedFile("K2.xml", psTaxReceipt("PS12345678_1234_0000_2_9.xml", true))}});
    const std::string member = "FNSPS_1234_0000_20240131_002.ARJ";
    const std::string envelope = arj("KVIT.ARJ", {{member, nested}});
    QAR& e = scan("KVIT.ARJ", envelope, 15);
    EXPECT_EQ(e.LTYPE, 13);
    EXPECT_EQ(e.LSUBTYPE, 2);
    EXPECT_EQ(e.FOK, 1);
    EXPECT_EQ(e.SZRESULTAT.str(), "принято 1 из 2 ФНС ПС ");
    const std::vector<std::string> expected = {"1 ФНС ПС  квитанция 1 0 0", "2 K1.xml 2 1 1",
                                               "2 K2.xml 3 1 2"};
    EXPECT_EQ(listed(e), expected);
    Queue<tqFnsRow>& rows = *rowsOf<tqFnsRow>(e.PQFNS);
    EXPECT_EQ(rows[1].SZSTR2.str(), member);
    EXPECT_EQ(rows[2].SZFNTR.str(), member);
    EXPECT_EQ(rows[2].SZRESULT.str(), "1");
    EXPECT_NE(rows[2].SZBUFF.str().find("DATE_REZ"), std::string::npos);
    EXPECT_EQ(rows[3].SZOKUD.str(), "12345678_2");
}

// The office's notice on the bank's transport file: read from code page 866; for another
// branch nothing is read; with transport kind "2" no member is walked.
TEST_F(PsIntake, OfficeNoticeIsReadOnlyForTheBanksBranch) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const std::string notice =
        cp1251ToCp866("Файл PSKR_1234_0000_20240131_007.arj\r\n" + kPassportFile +
                      "\r\nАрхивный файл принят\r\n"
                      "Дата получения архивного файла уполномоченного банка: 31.01.2024\r\n"
                      "Время получения архивного файла уполномоченного банка: 10:11:12\r\n");
    const std::string own = "UVPSKR_1234_0000_20240131_007.TXT";
    {
        QAR& e = scan("UV.ARJ", arj("UV.ARJ", {{own, signedFile(own, notice)}}), 12);
        EXPECT_EQ(e.LTYPE, 13);
        EXPECT_EQ(e.LSUBTYPE, 2);
        EXPECT_EQ(e.SZTIED.str(), "1");
        EXPECT_EQ(e.FOK, 1);
        EXPECT_EQ(e.SZOKUD.str(), "FNSPS_007");
        EXPECT_EQ(e.SZDTMR.str(), "20240131101112");
        EXPECT_EQ(e.SZGTD_ESDT.str(), "UVPSKR_1234_0000_20240131_007");
        EXPECT_EQ(e.LDATE_GF, dateFromYmd(2024, 1, 31));
        EXPECT_NE(e.SZRESULTAT.str().find("Записей -1"), std::string::npos);
        ASSERT_NE(e.PSTR, nullptr);
        EXPECT_NE(std::string(e.PSTR).find("Архивный файл принят"), std::string::npos);
        const std::vector<std::string> expected = {"1 ФНС уведомление 2 0 0",
                                                   "2 " + kPassportFile + " 2 1 0"};
        EXPECT_EQ(listed(e), expected);
    }
    {
        const std::string other = "UVPSKR_1234_0005_20240131_007.TXT";
        ui.on("Отладка",
              "Архивный файл \"" + other +
                  "\" не для вас|Номер филиала банка в имени файла 0005 не совпадает в устанвкой 0000",
              BtnOk, 1);
        QAR& e = scan(
            "UV.ARJ",
            arj("UV.ARJ", {{other, signedFile(other, notice)}, {own, signedFile(own, notice)}}),
            12);
        EXPECT_EQ(e.FOK, -1);
        EXPECT_TRUE(listed(e).empty());
    }
    {
        exd->SZTRANSPORTTYPE = "2";
        QAR& e = scan("UV.ARJ", arj("UV.ARJ", {{own, signedFile(own, notice)}}), 12);
        EXPECT_EQ(e.FOK, 1);
        EXPECT_TRUE(listed(e).empty());
        EXPECT_NE(e.SZRESULTAT.str().find("Записей -1"), std::string::npos);
    }
}

// The office's XML notice on the bank's archive: bound to each sent record of the archive still
// waiting (status 0); its result and dates go to the entry, the name's date when it has none.
TEST_F(PsIntake, XmlNoticeListsTheWaitingSentRecordsOfItsArchive) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const std::string archive = "PSEI_1234_0000_20240131_007.arj";
    const int32_t gf = exd->journal().mAdd_EXDGF_Short(archive.substr(0, 27) + ".ARJ",
                                                       dateFromYmd(2024, 1, 31), 13);
    ASSERT_GT(gf, 0);
    const int32_t waiting = exd->journal().mAdd_EXDSent_Short(7, 0, gf, "", "20240131090000",
                                                              "20240131", "1234", "12345678_1");
    const int32_t done = exd->journal().mAdd_EXDSent_Short(7, 0, gf, "", "20240131090000",
                                                           "20240131", "1234", "87654321_1");
    ASSERT_GT(done, 0);
    exd->journal().mUpdate_EXDSent(done, "20240131100000", 1, "", "", "", "", "", "");
    const std::string notice = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><UV><ARH>" +
                               archive +
                               "</ARH><REZ_ARH>принят</REZ_ARH><DATE_ARH>31.01.2024</DATE_ARH>"
                               "<TIME_ARH>09:00:00</TIME_ARH><DATE_UV>31.01.2024</"
                               "DATE_UV><TIME_UV>10:11:12</TIME_UV></UV>";
    const std::string member = "UVPSEI_1234_0000_20240131_007.XML";
    QAR& e = scan("UV.ARJ", arj("UV.ARJ", {{member, signedFile(member, notice)}}), 39);
    EXPECT_EQ(e.LTYPE, 13);
    EXPECT_EQ(e.SZTIED.str(), "1");
    EXPECT_EQ(e.FOK, 1);
    EXPECT_EQ(e.ID_GF, gf);
    EXPECT_EQ(e.ID_LIST, 7);
    EXPECT_EQ(e.SZDTMO.str(), "20240131");
    EXPECT_EQ(e.SZDTMF.str(), "20240131090000");
    const std::vector<std::string> expected = {"1 " + member + " 1 0 " + std::to_string(0),
                                               "2 12345678_1 1 1 " + std::to_string(waiting)};
    EXPECT_EQ(listed(e), expected);
    Queue<tqFnsRow>& rows = *rowsOf<tqFnsRow>(e.PQFNS);
    EXPECT_EQ(rows[2].ID_SENT, waiting);
    EXPECT_EQ(rows[2].SZFNTR.str(), "PSEI_1234_0000_20240131_007");
    EXPECT_EQ(rows[2].SZORIGINFILE.str(), exd->moduleSettings.text(customs_keys::szFTSSavePath) +
                                              "2024\\01\\31\\PSEI_1234_0000_20240131_007\\");
    EXPECT_EQ(e.SZORIGINBUFF.str(), notice);

    // A notice on an archive the journal does not know binds nothing (the journal says it has
    // no such group file).
    ui.allowAll();
    const std::string unknown = "UVPSEI_1234_0000_20240131_008.XML";
    std::string other = notice;
    other.replace(other.find("_007"), 4, "_008");
    QAR& u = scan("UV.ARJ", arj("UV.ARJ", {{unknown, signedFile(unknown, other)}}), 39);
    EXPECT_TRUE(listed(u).empty());
    EXPECT_EQ(u.ID_GF, 0);
}

} // namespace
} // namespace tq
