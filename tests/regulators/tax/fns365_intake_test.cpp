// The intake of 365-P archives over archives made by the arj tool, texts written in CP866 by
// iconv and signed and encrypted by the Verba-OW test tools: documents and receipts are listed
// and read, a forged file is kept aside and never moved, an undecryptable file is dropped, and
// the registration confirmation is kept with the sent application only when its signature holds.
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/codepage.h"
#include "regulators/tax/fns365_intake.h"
#include "regulators/tax/fns_util.h"
#include "regulators/tax/tax_intake_save.h"
#include "support/scripted_ui.h"
#include "tax_intake_fixture.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using sfs::path;
using namespace modules::tax;

struct Fns365Intake : test::TaxIntakeFixture {
    std::string dos(const char8_t* utf8) {
        auto r = test::run({"iconv", "-f", "UTF-8", "-t", "CP866"}, test::utf8(utf8));
        EXPECT_EQ(r.exitCode, 0);
        return r.out;
    }
};

TEST_F(Fns365Intake, DocumentsAndReceiptsAreListedAndMoved) {
    if (!test::haveProgram("arj") || !test::haveProgram("iconv"))
        GTEST_SKIP() << "arj or iconv missing";
    test::ScriptedUi ui;
    ui.on("Внимание!", "Несоответствие имении файла его содержимому", BtnOk, 1);
    const int32_t form = addForm(15, "365", "", {});
    const std::string zno = "ZNO11234567_770120240131_000001.txt.vrb";
    const std::string rpo = "RPO11234567_770120240131_000002.txt";
    const std::string roo = "ROO11234567_770120240131_000003.txt";
    const std::string bad = "PNO11234567_770120240131_000004.txt.vrb";
    const std::string request =
        dos(u8"ТипИнф:ЗАПРОСНО\r\n@@@\r\nНомЗапр:7\r\nНомСч:40702810000000000001\r\n===\r\n");
    std::string forged = signedFile(roo, dos(u8"ТипИнф:РЕШЕНОТМЕНА\r\n@@@\r\n"), false);
    forged[forged.size() - 11 - 40] ^= 0x55;
    // A long text: received data is kept whole.
    std::string longText = "ТипИнф:ЗАПРОСНО\r\n@@@\r\n";
    for (int i = 0; longText.size() < 40000; ++i)
        longText += "НомСч:407028100000000" + std::to_string(10000 + i) + "\r\n";
    longText += "===\r\n";
    const std::string archive =
        signedArchive("AFN_MIFNS00_1234567_20240131_001.arj",
                      {{zno, signedFile(zno, request, true)},
                       {rpo, signedFile(rpo, cp1251ToCp866(longText), false)},
                       {roo, forged},
                       {bad, "not encrypted at all"}});
    const std::string envelope =
        arj("KVIT.ARJ", {{"AFN_MIFNS00_1234567_20240131_001.arj", archive},
                         {"AFD_MIFNS00_1234567_20240131_002.arj", archive}});
    ExdReceiptLists lists;
    QAR& e = item(lists, "KVIT.ARJ", envelope);
    cExdIntake in(*exd);
    EXPECT_EQ(mScanKVT_ARJ_onType_365p_AFN(in, e, listOf(in, e)), 0);
    EXPECT_EQ(e.LTYPE, 15);
    EXPECT_EQ(e.FXML, 0);
    EXPECT_EQ(e.SZOKUD.view(), "365П -  архив.файл");
    Queue<tq365pRow>* rows = rowsOf<tq365pRow>(e.PQFNS_365P_IN);
    ASSERT_NE(rows, nullptr);
    std::vector<std::string> listed;
    for (const tq365pRow& r : *rows)
        listed.push_back(std::to_string(r.LEVEL) + " " + r.STR.str() + " " +
                         std::to_string(r.FREFUSED));
    const std::vector<std::string> expected = {"1 AFN_MIFNS00_1234567_20240131_001.arj 0",
                                               "2 " + zno + " 0", "2 " + rpo + " 0",
                                               "2 " + roo + " 1"};
    EXPECT_EQ(listed, expected) << "AFD is not a 365-P archive; the undecryptable file is dropped";
    const tq365pRow& request1 = (*rows)[2];
    EXPECT_EQ(request1.SZBUFF.view(), cp866ToCp1251(request));
    EXPECT_EQ(request1.SZOKUD.view().substr(0, 2), "__");
    EXPECT_EQ(request1.SZAFN.view(), "AFN_MIFNS00_1234567_20240131_001.arj");
    EXPECT_GT(request1.LORIGINBUFFLEN, int32_t(request1.SZBUFF.size()));
    EXPECT_EQ((*rows)[3].SZBUFF.view(), longText) << "a text past 34,000 bytes is whole";
    EXPECT_EQ(ui.boxes().size(), 1u) << "RPO holding a request: the name does not match";
    // The forged file is kept aside in its archive's dated folder.
    const path q = dir / "arch/2024/01/31/AFN_MIFNS00_1234567_20240131_001/Quarantine" / roo;
    EXPECT_EQ(test::readFile(q), forged);
    EXPECT_NE((*rows)[4].SZRESULT.view().find("Quarantine"), std::string_view::npos);

    // The move makes entries of the documents only.
    ExdIntake run(*exd, lists);
    mMove_qAr_qKVT_365P(run);
    ASSERT_EQ(lists.qKVT.records(), 2u);
    EXPECT_EQ(lists.qKVT[1].LSUBTYPE, 1);
    EXPECT_EQ(lists.qKVT[1].ID_LIST, form);
    EXPECT_EQ(lists.qKVT[1].SZBUFF1.view(), cp866ToCp1251(request));
    for (const QKVT& k : lists.qKVT)
        EXPECT_EQ(k.SZFILE1.view().find("ROO"), std::string_view::npos);
    exd->mFree_qAr_Main(lists.qAr);
}

// The registration confirmation is kept with the sent application when the office signed it,
// its name recognised in any case; a forged one and unexpected members change nothing.
TEST_F(Fns365Intake, RegistrationConfirmation) {
    if (!test::haveProgram("arj") || !test::haveProgram("iconv"))
        GTEST_SKIP() << "arj or iconv missing";
    test::ScriptedUi ui;
    exd->mPutIniValue("szVerbaPathFNS", keys("0001ABCDEF"));
    exd->SZBASEDIRFNS = keys("0001ABCDEF");
    const int32_t form = addForm(15, "365", "", {});
    const int32_t sent = exd->journal().mAdd_EXDSent_Short(form, 1, 0, "", "20240101120000",
                                                           "20240101", "1234", "ЗАЯВКА.XML");
    ASSERT_GT(sent, 0);
    const std::string xml = dos(u8"<?xml version=\"1.0\" encoding=\"windows-1251\"?><Подтверждение>"
                                u8"<НомерРегистрацииМГТУ>77/1</НомерРегистрацииМГТУ>"
                                u8"<ДатаРегистрации>01.02.2024</ДатаРегистрации></Подтверждение>");
    const std::string lower = test::utf8(u8"подтверждениерегистрации.xml");
    for (bool forged : {true, false}) {
        SCOPED_TRACE(forged);
        std::string member = signedFile("conf.xml", xml, false);
        if (forged)
            member[member.size() - 11 - 40] ^= 0x10;
        // The arj tool stores the name as given; the intake reads it in CP1251.
        cUnArj writer;
        std::string bytes;
        uint32_t len = 0;
        const std::string name = utf8ToCp1251(lower);
        ASSERT_EQ(writer.mARJ_WriteMembers(
                      "REG.ARJ",
                      {{name, member.data(), int32_t(member.size())}, {"OTHER.TXT", "x", 1}}, bytes,
                      len),
                  0);
        bytes.resize(len);
        cExdIntake in(*exd);
        QAR& e = entry("REG.ARJ", bytes);
        EXPECT_EQ(mScanKVT_ARJ_onType_365p_Reg(in, e, listOf(in, e)), 0);
        std::string text, file;
        const int32_t stored = exd->journal().mGetKVTFileFromDB(sent, 1, 0, nullptr, text, file);
        if (forged) {
            EXPECT_EQ(stored, 0);
            continue;
        }
        EXPECT_GT(stored, 0);
        EXPECT_NE(text.find("77/1"), std::string::npos);
        ZN_EXDSent s;
        exd->journal().mGet_EXDSent_ByID(s, sent);
        EXPECT_EQ(trimmedRight(s.DTMR.view()), "20240201");
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// An archive under any name of its own is the registration confirmation when it holds the
// office's "ПОДТВЕРЖДЕНИЕРЕГИСТРАЦИИ.XML" (upper or lower case): the receipt search's recogniser
// gives it archive type 2 and the confirmation is kept with the sent application.
TEST_F(Fns365Intake, RegistrationArchiveIsRecognisedByItsMember) {
    if (!test::haveProgram("iconv"))
        GTEST_SKIP() << "iconv missing";
    test::ScriptedUi ui;
    assembleFns365Intake(*exd);
    exd->mPutIniValue("szVerbaPathFNS", keys("0001ABCDEF"));
    exd->SZBASEDIRFNS = keys("0001ABCDEF");
    const int32_t form = addForm(15, "365", "", {});
    int day = 0;
    for (const char8_t* member :
         {u8"ПОДТВЕРЖДЕНИЕРЕГИСТРАЦИИ.XML", u8"подтверждениерегистрации.xml"}) {
        const std::string name = utf8ToCp1251(test::utf8(member));
        SCOPED_TRACE(test::utf8(member));
        // Each application a day after the last: the latest is the one answered.
        const std::string date = "2024010" + std::to_string(++day);
        const int32_t sent = exd->journal().mAdd_EXDSent_Short(form, 1, 0, "", date + "120000",
                                                               date, "1234", "ЗАЯВКА.XML");
        ASSERT_GT(sent, 0);
        const std::string xml = dos(u8"<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                    u8"<Подтверждение><НомерРегистрацииМГТУ>77/2"
                                    u8"</НомерРегистрацииМГТУ></Подтверждение>");
        const std::string signedXml = signedFile("conf.xml", xml, false);
        cUnArj writer;
        std::string bytes;
        uint32_t len = 0;
        ASSERT_EQ(writer.mARJ_WriteMembers(
                      "R0001.ARJ",
                      {{name, signedXml.data(), int32_t(signedXml.size())}, {"OTHER.TXT", "x", 1}},
                      bytes, len),
                  0);
        bytes.resize(len);
        cExdIntake in(*exd);
        QAR& e = entry("R0001.ARJ", bytes);
        in.mScanKVT_ARJ(qAr, e);
        std::string text, file;
        EXPECT_GT(exd->journal().mGetKVTFileFromDB(sent, 1, 0, nullptr, text, file), 0);
        EXPECT_NE(text.find("77/2"), std::string::npos);
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST_F(Fns365Intake, TheModuleReadsArchiveTypes4And2) {
    assembleFns365Intake(*exd);
    EXPECT_TRUE(static_cast<bool>(exd->modules().intakeScanner(4)));
    EXPECT_TRUE(static_cast<bool>(exd->modules().intakeScanner(2)));
}

} // namespace
} // namespace tq
