// The intake of customs 390-P archives over archives made by the arj tool and files signed and
// encrypted by the Verba-OW tools: trusted decisions and receipts are read and bound; a forged
// signature, an undecryptable file, a CRC error, an archive for another bank and names that
// would leave a folder are never taken.
#include "customs_intake_fixture.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "platform/text_trim.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/fts390/fts390_filing.h"
#include "regulators/customs/fts390/fts390_intake.h"
#include "regulators/modules.h"
#include "regulators/tax/tax_mail_sink.h"
#include "regulators/tax/tax_print.h"
#include "regulators/tax/tax_setting_keys.h"
#include "support/scripted_ui.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using sfs::path;
using namespace modules::customs;
using test::tqtool;

std::string trimmedOf(std::string_view s) {
    return std::string(trimRight(s));
}

const std::string kIntakeXmlHead = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

std::string customsDecision(const char* root, const char* number) {
    return kIntakeXmlHead + "<" + root + " ИдРеш=\"ID-" + number + "\"><Решение НомРешПр=\"" +
           number +
           "\" ДатаРешПр=\"31.01.2024\"><Банк БИК=\"044525000\" НаимБ=\"Банк\" НомФ=\"0\"/>"
           "<СведПл><ПлатЮЛ ИННЮЛ=\"7701000001\" НаимЮЛ=\"ООО Ромашка\" КППЮЛ=\"770101001\"/>"
           "</СведПл><Счет НомСч=\"40702810000000000001\" ВидСч=\"1\"/></Решение></" +
           root + ">";
}

std::string customsReceipt(const std::string& file, const char* code) {
    return kIntakeXmlHead + "<Квитанция ИдКвит=\"K1\" ИмяФайла=\"" + file + "\" КодРезПроверки=\"" +
           code + "\" ДатаВремяПроверки=\"2024-01-31T10:11:12\"/>";
}

std::string officeNotice(const std::string& archive, const char* code) {
    return kIntakeXmlHead + "<Извещение ИдИзв=\"I1\" ИмяФайла=\"" + archive +
           "\" КодРезПроверки=\"" + code + "\" ДатаВремяПроверки=\"2024-01-31T10:11:12\"/>";
}

struct Fts390Intake : test::CustomsIntakeFixture {
    void SetUp() override {
        test::CustomsIntakeFixture::SetUp();
        exd->mPutIniValue("szFTS_390p_SavePath", fs::fromPosix((dir / "arch").string()) + "\\");
        exd->SZFTS_390P_SAVEPATH = fs::fromPosix((dir / "arch").string()) + "\\";
    }
    void TearDown() override {
        exd->mFree_qAr_Main(qAr);
        test::CustomsIntakeFixture::TearDown();
    }
    QAR& entry(std::string_view name, const std::string& bytes) {
        return test::receivedEntry(*exd, qAr, name, bytes);
    }
    int scan(cExdIntake& in, QAR& e, int type) {
        Queue<qArjList> list;
        EXPECT_EQ(in.arj().mARJ_ListBuff(e.PTR, uint32_t(e.LSIZE), list), 0);
        return type == 36 ? mScanKVT_ARJ_onType_FTS390p_IZVTUB(in, e, list)
                          : mScanKVT_ARJ_onType_AFT(in, e, list);
    }
    std::vector<std::string> listed(const QAR& e) {
        std::vector<std::string> out;
        if (Queue<tqFts390Row>* rows = fts390Rows(e))
            for (const tqFts390Row& r : *rows)
                out.push_back(std::to_string(r.LEVEL) + " " + r.STR.str() + " " +
                              std::to_string(r.CODE) + " " + std::to_string(r.FTRUSTED));
        return out;
    }
    // One run of the receipts over the received envelopes: intake, move, hand-over.
    void runOver(ExdReceiptLists& lists,
                 const std::vector<std::tuple<std::string, std::string, int>>& envelopes,
                 int32_t print = 0) {
        for (const auto& [name, bytes, type] : envelopes) {
            const path received = dir / "in" / name;
            sfs::create_directories(received.parent_path());
            test::writeFile(received, bytes);
            QAR& a = test::receivedEntry(*exd, lists.qAr, name, bytes);
            a.SZFNFULL = fs::fromPosix(received.string());
            cExdIntake in(*exd);
            scan(in, a, type);
        }
        ExdIntake run(*exd, lists);
        run.fPrint = print;
        mMove_qAr_qKVT_FTS390p(run);
        mRunOverKVT_FTS390p(run);
        transfers = run.qTransfer.records();
    }
    // The result code of a confirmation, by xmllint.
    std::string pb1Code(const path& file) {
        test::RunResult r =
            test::run({"xmllint", "--xpath",
                       test::utf8(u8"string(//*[local-name()='РезПроверки']/@КодРезПроверки)"),
                       file.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return std::string(trimRight(r.out, " \r\n"));
    }
    ZN_EXDSent sentRecord(int32_t id) {
        ZN_EXDSent s;
        exd->journal().mGet_EXDSent_ByID(s, id);
        return s;
    }

    Queue<QAR> qAr;
    std::size_t transfers = 0;
};

const std::string kArchive = "AFT_FTS0000_1234_20240131_00007.arj";
const std::string kTpo = "TPOA0001_1234202401310_00001.xml.vrb";
const std::string kToo = "TOOA0001_1234202401310_00002.xml";
const std::string kKvt = "KVT_PB1_TPOA0001_1234202401310_00003.xml";
const std::string kLocked = "TPOA0001_1234202401310_00004.xml.vrb";

// Customs' archive: the decision is decrypted, verified and read; the receipt finds the bank's
// confirmation it answers; the forged decision and the ".vrb" one that was never encrypted are kept
// aside as they came and listed as refused, and the entry is failed.
TEST_F(Fts390Intake, CustomsArchiveTakesOnlyTrustedFiles) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const int32_t sent = exd->journal().mAdd_EXDSent_Short(0, 0, 0, "", "20240131101112",
                                                           "20240131", "1234", "1_TPOA123400003");
    ASSERT_GT(sent, 0);
    std::string forged = signedFile(kToo, customsDecision("РешОтмена", "2"), false);
    forged[forged.size() / 2] ^= 0x20;
    std::string locked = signedFile(kLocked, customsDecision("РешПриост", "4"), false);
    const std::string nested =
        arj("AFT_FTS0000_1234_20240131_00007.arj",
            {{kTpo, signedFile(kTpo, customsDecision("РешПриост", "1"), true)},
             {kToo, forged},
             {kKvt, signedFile(kKvt, customsReceipt("PB1_TPOA0001_1234202401310_00003.xml", "01"),
                               false)},
             {kLocked, locked}});
    const std::string envelope =
        arj("KVIT.ARJ", {{kArchive, signedFile(kArchive, nested, false)}, {"ZZZ_1.txt", "x"}});
    cExdIntake in(*exd);
    QAR& e = entry("KVIT.ARJ", envelope);
    EXPECT_EQ(scan(in, e, 37), 0);
    EXPECT_EQ(e.LTYPE, 24);
    EXPECT_EQ(e.LSUBTYPE, 2);
    EXPECT_EQ(e.FOK, -1);
    EXPECT_EQ(e.SZOKUD.str(), "ФТС 390-П архив.файл");
    EXPECT_EQ(e.SZRESULTAT.str(), "записей 4");
    EXPECT_EQ(e.LDATE_GF, dateFromYmd(2024, 1, 31));
    const std::vector<std::string> expected = {"1 " + kArchive + " 0 1", "2 " + kTpo + " 0 1",
                                               "2 " + kToo + " -1 0", "2 " + kKvt + " 1 1",
                                               "2 " + kLocked + " -1 0"};
    EXPECT_EQ(listed(e), expected);
    Queue<tqFts390Row>& rows = *fts390Rows(e);
    const tqFts390Row& tpo = rows[2];
    EXPECT_EQ(tpo.SZTIPINF.str(), "РешПриост");
    EXPECT_EQ(tpo.SZOKUD.str(), "__TPOA123400001");
    EXPECT_EQ(tpo.SZAFN.str(), kArchive);
    EXPECT_EQ(tpo.SZBUFF.str(), customsDecision("РешПриост", "1"));
    EXPECT_GT(tpo.LORIGINBUFFLEN, int32_t(tpo.SZBUFF.size()));
    const tqFts390Row& kvt = rows[4];
    EXPECT_EQ(kvt.FLAG, 2);
    EXPECT_EQ(kvt.SZOKUD_PARENT.str(), "1_TPOA123400003");
    EXPECT_EQ(kvt.ID_SENT, sent);
    // Kept aside whole, where nothing files it from.
    const tqFts390Row& bad = rows[3];
    EXPECT_EQ(bad.SZREFUSAL.str(), "04");
    ASSERT_FALSE(bad.SZQUARANTINE.empty());
    const path q = fs::toPosix(bad.SZQUARANTINE.view());
    EXPECT_NE(q.string().find("2024/01/31/AFT_FTS0000_1234_20240131_00007/Quarantine"),
              std::string::npos)
        << q;
    EXPECT_EQ(test::readFile(q), forged);
    EXPECT_EQ(rows[5].SZREFUSAL.str(), "11");
    ASSERT_FALSE(rows[5].SZQUARANTINE.empty());
    EXPECT_EQ(test::readFile(fs::toPosix(rows[5].SZQUARANTINE.view())), locked);
}

// What is refused before any file is read: a damaged member, a member that is no archive. None gives a trusted row; the entry is failed or has no rows.
TEST_F(Fts390Intake, DamagedOrForeignArchivesGiveNoFile) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const std::string tpo = "TPOA0001_1234202401310_00001.xml";
    const std::string good = signedFile(
        kArchive, arj(kArchive, {{tpo, signedFile(tpo, customsDecision("РешПриост", "1"), false)}}),
        false);
    // The archive reader tells of a damaged member and of data that are no archive.
    ui.on("", "Ошибка CRC", BtnOk, 0);
    ui.on("", "HEADER_ID", BtnOk, 0);
    struct Case {
        const char* what;
        std::string member;
        std::string bytes;
        bool damage;
        int32_t fok;
        std::vector<std::string> rows;
    } cases[] = {
        {"crc", kArchive, good, true, -1, {"1 " + kArchive + " -1 0"}},
        {"no archive",
         kArchive,
         signedFile(kArchive, "plain text, no archive", false),
         false,
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored (-m0) so that a byte of the member can be damaged where it lies.
        std::string envelope = test::arjArchive(dir / ("env_" + std::to_string(++fileCount)),
                                                "KVIT.ARJ", {{c.member, c.bytes}}, "-m0");
        if (c.damage) {
            const std::size_t at = envelope.find(c.bytes);
            ASSERT_NE(at, std::string::npos);
            envelope[at + c.bytes.size() / 2] ^= 0x01;
        }
        cExdIntake in(*exd);
        QAR& e = entry("KVIT.ARJ", envelope);
        EXPECT_EQ(scan(in, e, 37), 0);
        EXPECT_EQ(e.FOK, c.fok);
        EXPECT_EQ(listed(e), c.rows);
    }
}

// Names that would leave a folder: the arj tool refuses to store them, our writer does. The
// file is refused and nothing is written outside the folders of the run.
TEST_F(Fts390Intake, MemberNamesThatLeaveTheFolderWriteNothing) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const std::string evil = signedFile("evil.xml", customsDecision("РешПриост", "9"), false);
    cUnArj writer;
    std::string nested;
    uint32_t len = 0;
    ASSERT_EQ(writer.mARJ_WriteMembers(
                  kArchive, {{"..\\..\\evil.xml", evil.data(), int32_t(evil.size())}}, nested, len),
              0);
    nested.resize(len);
    const std::string envelope = arj("KVIT.ARJ", {{kArchive, signedFile(kArchive, nested, false)}});
    const auto before = sfs::file_time_type::clock::now();
    cExdIntake in(*exd);
    QAR& e = entry("KVIT.ARJ", envelope);
    scan(in, e, 37);
    const std::vector<std::string> expected = {"1 " + kArchive + " 0 1", "2 ..\\..\\evil.xml -1 0"};
    EXPECT_EQ(listed(e), expected);
    for (const path& f : test::filesBelow(dir.path()))
        if (sfs::last_write_time(f) >= before) {
            EXPECT_EQ(f.filename().string().find("evil"), std::string::npos) << f;
        }
    std::error_code ec;
    for (const auto& f : sfs::directory_iterator(dir.path().parent_path(), ec))
        EXPECT_NE(f.path().filename(), "evil.xml");
}

// The office's notice on the bank's archive, named as the bank names its archives (the seven
// digits of its BIC from the third): one row for the notice and one for every sent record of the
// archive, whatever its status, each with the notice's result. A notice on an archive the bank
// never sent binds nothing.
TEST_F(Fts390Intake, OfficeNoticeListsEverySentRecordOfItsArchive) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    exd->SZBANKBIC = "044525001";
    const std::string bankArchive = "AFT_4525001_FTS0000_20240131_00008.arj";
    const int32_t gf = exd->journal().mAdd_EXDGF_Short(bankArchive, dateFromYmd(2024, 1, 31), 24);
    ASSERT_GT(gf, 0);
    for (const char* okud : {"1_TPOA123400001", "3_TPOA123400002", "2_UVA00003"})
        ASSERT_GT(exd->journal().mAdd_EXDSent_Short(0, 0, gf, "", "20240131101112", "20240131",
                                                    "1234", okud),
                  0);
    const std::string name = "IZVTTUB_AFT_4525001_FTS0000_20240131_00008.xml";
    const std::string unknown = "IZVTTUB_AFT_4525001_FTS0000_20240131_00009.xml";
    const std::string forgedName = "IZVTTUB_AFT_4525001_FTS0000_20240131_00010.xml";
    std::string forged =
        signedFile(forgedName, officeNotice("AFT_4525001_FTS0000_20240131_00010.arj", "01"), false);
    forged[forged.size() / 2] ^= 0x20;
    const std::string envelope = arj(
        "UV.ARJ",
        {{name, signedFile(name, officeNotice(bankArchive, "01"), false)},
         {unknown,
          signedFile(unknown, officeNotice("AFT_4525001_FTS0000_20240131_00009.arj", "01"),
                     false)},
         {forgedName, forged}});
    cExdIntake in(*exd);
    QAR& e = entry("UV.ARJ", envelope);
    // The journal tells that it has no group file of that name.
    ui.on("", "Record Not Available", BtnOk, 0);
    EXPECT_EQ(scan(in, e, 36), 1);
    EXPECT_EQ(e.SZOKUD.str(), "ФТС 390-П извещение ТУ БР");
    const std::vector<std::string> expected = {"1 " + name + " 0 1", "2 1_TPOA123400001 1 1",
                                               "2 3_TPOA123400002 1 1", "2 2_UVA00003 1 1",
                                               "1 " + unknown + " 0 1",
                                               "1 " + forgedName + " -1 0"};
    EXPECT_EQ(listed(e), expected);
    Queue<tqFts390Row>& rows = *fts390Rows(e);
    EXPECT_EQ(rows[2].SZOKUD.str(), "11TPOA123400001");
    EXPECT_EQ(rows[2].FLAG, 1);
    EXPECT_EQ(rows[2].SZRESULT.str(), "01 Положительный результат проверки");
    EXPECT_EQ(e.FOK, -1);
    // The forged notice is kept aside under the day of the intake: its name has no date.
    const std::time_t now = std::time(nullptr);
    char day[16];
    std::strftime(day, sizeof day, "%Y/%m/%d/", std::localtime(&now));
    const std::string q = fs::toPosix(rows[6].SZQUARANTINE.view());
    EXPECT_NE(q.find(day + forgedName.substr(0, forgedName.size() - 4) + "/Quarantine/"),
              std::string::npos)
        << q;
    EXPECT_EQ(test::readFile(q), forged);
}

// A decision of customs, end to end: written for the core banking system and into its dated
// folder (its signed file beside), journaled once under its own key and confirmed with a PB1
// that xmllint reads as "01"; the same envelope again adds no record.
TEST_F(Fts390Intake, DecisionIsHandedOverAndConfirmed) {
    if (!test::haveProgram("arj") || !test::haveProgram("xmllint"))
        GTEST_SKIP() << "arj or xmllint missing";
    test::ScriptedUi ui;
    const int32_t form = addForm(24, "390", "", {});
    exd->moduleSettings.set(customs_keys::szCopyFTS390PTo,
                            fs::fromPosix((dir / "abs").string()) + "\\");
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "kvtarh").string()) + "\\";
    exd->moduleSettings.set(customs_keys::szGenFTS390PB1_Path,
                            fs::fromPosix((dir / "pb1").string()) + "\\");
    exd->moduleSettings.set(customs_keys::fGenFTS390PB1, "1");
    const std::string tpo = "TPOA0001_1234202401310_00001.xml";
    const std::string body = customsDecision("РешПриост", "1");
    const std::string signedTpo = signedFile(tpo, body, false);
    const std::string envelope = arj(
        "KVIT.ARJ", {{kArchive, signedFile(kArchive, arj(kArchive, {{tpo, signedTpo}}), false)}});
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ExdReceiptLists lists;
        runOver(lists, {{"KVIT.ARJ", envelope, 37}});
        ASSERT_EQ(lists.qKVT.records(), 1u);
        const QKVT& e = lists.qKVT[1];
        EXPECT_EQ(e.LSUBTYPE, 1);
        EXPECT_EQ(e.ID_LIST, form);
        EXPECT_EQ(e.SZSTATUS.str(), "TPO");
        ASSERT_GT(e.ID_SENT, 0);
        const ZN_EXDSent s = sentRecord(e.ID_SENT);
        EXPECT_EQ(s.OKUD.str(), "__TPOA123400001");
        EXPECT_EQ(trimmedOf(s.szKVT1_FN.view()), "KVIT.ARJ");
        const path A = dir / "arch" / "2024" / "01" / "31" / "AFT_FTS0000_1234_20240131_00007";
        const std::string file = "TPOA0001_1234202401310_00001";
        EXPECT_EQ(test::readFile(dir / "abs" / (file + ".xml")), body);
        EXPECT_EQ(test::readFile(A / (file + ".xml")), body);
        EXPECT_EQ(test::readFile(A / "Signed" / (file + ".xml")), signedTpo);
        EXPECT_EQ(test::readFile(A / "KVIT.ARJ"), envelope);
        std::string text, name;
        EXPECT_GT(exd->journal().mGetKVTFileFromDB(e.ID_SENT, 25, 0, nullptr, text, name), 0);
        EXPECT_EQ(text, body);
        const path pb1 = dir / "pb1" / ("PB1_" + file + ".xml");
        ASSERT_TRUE(sfs::exists(pb1));
        EXPECT_EQ(pb1Code(pb1), "01");
        EXPECT_EQ(transfers, 1u);
        Queue<ZN_EXDSent> all;
        exd->journal().mFill_qSent_OfForm(form, all);
        EXPECT_EQ(all.records(), 1u);
        exd->mFree_qAr_Main(lists.qAr);
    }
}

// A decision handed over in a receipt run that prints, with page copies on: the receipt report
// prints it as its report, and its last page is kept once, under the message file's name in the
// folder the setting names.
TEST_F(Fts390Intake, HandedOverDecisionPrintsWithItsPageCopy) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    assembleModules(*exd);
    addForm(24, "390", "", {});
    exd->moduleSettings.set(customs_keys::szCopyFTS390PTo,
                            fs::fromPosix((dir / "abs").string()) + "\\");
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "kvtarh").string()) + "\\";
    exd->moduleSettings.set(tax_keys::szPrintWMFPath,
                            fs::fromPosix((dir / "pages").string()) + "\\");
    std::vector<std::string> copies;
    modules::tax::setTaxPageSaver([&](const report::Page& page, const std::string& path) {
        copies.push_back(path);
        return !page.items.empty();
    });
    const std::string tpo = "TPOA0001_1234202401310_00001.xml";
    const std::string envelope =
        arj("KVIT.ARJ",
            {{kArchive,
              signedFile(kArchive,
                         arj(kArchive, {{tpo, signedFile(tpo, customsDecision("РешПриост", "1"))}}),
                         false)}});
    ExdReceiptLists lists;
    runOver(lists, {{"KVIT.ARJ", envelope, 37}}, 1);
    ASSERT_EQ(lists.qKVT.records(), 1u);
    EXPECT_EQ(lists.qKVT[1].FTOPRINT, 1);
    exd->FPRINTWMFNOW = 1;
    const report::Report r = ExdIntake(*exd, lists).mReportKVT_Pages(lists.qKVT, 1);
    exd->FPRINTWMFNOW = 0;
    modules::tax::setTaxPageSaver({});
    ASSERT_FALSE(r.pages.empty());
    const auto* head = std::get_if<report::Text>(&r.pages[0].items.front());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->text, "Приостановление  Ромашка");
    EXPECT_EQ(copies, std::vector<std::string>{exd->moduleSettings.text(tax_keys::szPrintWMFPath) +
                                               "TPOA0001_1234202401310_00001.png"});
    exd->mFree_qAr_Main(lists.qAr);
}

// The decision's notification mail, as the mail agent delivers it to an SMTP sink: the payer's
// short name in the subject as it stands, in the HTML body escaped.
TEST_F(Fts390Intake, DecisionMailIsDeliveredWithReceivedValuesEscaped) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    test::TaxMailSink mail(*exd, dir.path());
    ASSERT_TRUE(mail.ok());
    const int32_t form = addForm(24, "390", "", {});
    ASSERT_TRUE(mail.mailsFrom(form));
    exd->moduleSettings.set(customs_keys::szCopyFTS390PTo,
                            fs::fromPosix((dir / "abs").string()) + "\\");
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "kvtarh").string()) + "\\";
    const std::string tpo = "TPOA0001_1234202401310_00001.xml";
    std::string body = customsDecision("РешПриост", "1");
    const std::string plainName = "ООО Ромашка";
    body.replace(body.find(plainName), plainName.size(), "ООО &quot;&lt;b&gt;&amp;Ромашка&quot;");
    const std::string envelope =
        arj("KVIT.ARJ",
            {{kArchive,
              signedFile(kArchive, arj(kArchive, {{tpo, signedFile(tpo, body, false)}}), false)}});
    ExdReceiptLists lists;
    runOver(lists, {{"KVIT.ARJ", envelope, 37}});
    ASSERT_EQ(lists.qKVT.records(), 1u);
    ASSERT_GT(lists.qKVT[1].ID_SENT, 0);
    const std::string got = mail.delivered();
    EXPECT_NE(got.find("390-П Приостановление ТО () <b>&Ромашка\t"), std::string::npos)
        << cp1251ToUtf8(got);
    EXPECT_NE(got.find("<td>Клиент:</td><td><b>&lt;b&gt;&amp;Ромашка</b></td>"), std::string::npos)
        << cp1251ToUtf8(got);
    EXPECT_EQ(got.find("<b><b>&"), std::string::npos);
    exd->mFree_qAr_Main(lists.qAr);
}

// The office's notice and customs' receipts on the bank's messages in one run, the bank's
// archives named as the bank's form names them (by its BIC) and the office's notices named after
// them: notice and positive receipt give status 2, notice and refusal -2, a refusing notice -1;
// a receipt whose notice came before takes it from the sibling that has one.
TEST_F(Fts390Intake, NoticesAndReceiptsSetTheStatusesOfSentMessages) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const int32_t form = addForm(24, "390", "", {});
    exd->SZBANKBIC = "044525001";
    const std::string ours = "AFT_4525001_FTS0000_20240131_00008.arj";
    const std::string refused = "AFT_4525001_FTS0000_20240131_00009.arj";
    const int32_t gf = exd->journal().mAdd_EXDGF_Short(ours, dateFromYmd(2024, 1, 31), 24);
    const int32_t gf2 = exd->journal().mAdd_EXDGF_Short(refused, dateFromYmd(2024, 1, 31), 24);
    const int32_t accepted = exd->journal().mAdd_EXDSent_Short(
        form, 1, gf, "", "20240131101112", "20240131", "1234", "1_TPOA123400001");
    const int32_t rejected = exd->journal().mAdd_EXDSent_Short(
        form, 1, gf, "", "20240131101112", "20240131", "1234", "1_TPOA123400002");
    const int32_t unsent = exd->journal().mAdd_EXDSent_Short(form, 1, gf2, "", "20240131101112",
                                                             "20240131", "1234", "1_TPOA123400003");
    const std::string n1 = "IZVTTUB_" + ours.substr(0, ours.size() - 4) + ".xml";
    const std::string n2 = "IZVTTUB_" + refused.substr(0, refused.size() - 4) + ".xml";
    const std::string notices =
        arj("UV.ARJ", {{n1, signedFile(n1, officeNotice(ours, "01"), false)},
                       {n2, signedFile(n2, officeNotice(refused, "11"), false)}});
    const std::string k1 = "KVT_PB1_TPOA0001_1234202401310_00001.xml";
    const std::string k2 = "KVT_PB1_TPOA0001_1234202401310_00002.xml";
    const std::string nested = arj(
        kArchive,
        {{k1, signedFile(k1, customsReceipt("PB1_TPOA0001_1234202401310_00001.xml", "01"), false)},
         {k2,
          signedFile(k2, customsReceipt("PB1_TPOA0001_1234202401310_00002.xml", "21"), false)}});
    const std::string receipts = arj("KVIT.ARJ", {{kArchive, signedFile(kArchive, nested, false)}});
    ExdReceiptLists lists;
    const std::size_t logFrom = exd->logLines().size();
    runOver(lists, {{"UV.ARJ", notices, 36}, {"KVIT.ARJ", receipts, 37}});
    // The keeping of the notice and receipt logs as the exchange always worded it.
    std::string logged;
    for (const tqLog& l : exd->logLines(logFrom))
        logged += l.SZSTR.str() + "\n";
    for (const char* line : {"ФНС 390pП IZVTTUB(1) записано в: ", "ФТС 390П KVT(1) записано в: ",
                             "---Отладка ---- ФНС 390pП: fCopyFTS390KVTtoABS = 0",
                             "ФТС 390П оригинал с подписью IZVTUB(1) записан в: ",
                             "SaveKVT_FЕS_FTS390p_Reply - выход"})
        EXPECT_NE(logged.find(line), std::string::npos) << line << "\n" << cp1251ToUtf8(logged);
    EXPECT_EQ(sentRecord(accepted).lStatus, 2);
    EXPECT_EQ(sentRecord(rejected).lStatus, -2);
    EXPECT_EQ(sentRecord(unsent).lStatus, -1);
    EXPECT_EQ(trimmedOf(sentRecord(accepted).szKVT2_FN.view()),
              "KVT_PB1_TPOA0001_1234202401310_00001");
    const path A = dir / "arch" / "2024" / "01" / "31" / ours.substr(0, ours.size() - 4);
    EXPECT_TRUE(sfs::exists(A / "KVT_PB1_TPOA0001_1234202401310_00001.xml"));
    std::string text, name;
    EXPECT_GT(exd->journal().mGetKVTFileFromDB(accepted, 2, 0, nullptr, text, name), 0);
    for (const QKVT& e : lists.qKVT) {
        if (e.ID_SENT == accepted) {
            EXPECT_EQ(e.SZSTATUS.str(), "Выполнено");
        } else if (e.ID_SENT == rejected) {
            EXPECT_EQ(e.SZSTATUS.str(), "ФТС отказ");
        }
    }
    exd->mFree_qAr_Main(lists.qAr);

    // A later receipt on a message of the same archive borrows the notice the others got.
    const int32_t later = exd->journal().mAdd_EXDSent_Short(form, 1, gf, "", "20240131101112",
                                                            "20240131", "1234", "1_TPOA123400004");
    const std::string k4 = "KVT_PB1_TPOA0001_1234202401310_00004.xml";
    const std::string nested2 =
        arj("AFT_FTS0000_1234_20240131_00010.arj",
            {{k4, signedFile(k4, customsReceipt("PB1_TPOA0001_1234202401310_00004.xml", "01"),
                             false)}});
    ExdReceiptLists second;
    runOver(second, {{"KVIT2.ARJ",
                      arj("KVIT2.ARJ",
                          {{"AFT_FTS0000_1234_20240131_00010.arj",
                            signedFile("AFT_FTS0000_1234_20240131_00010.arj", nested2, false)}}),
                      37}});
    ASSERT_EQ(second.qKVT.records(), 1u);
    EXPECT_EQ(second.qKVT[1].SZSTATUS.str(), "Выполнено");
    EXPECT_EQ(sentRecord(later).lStatus, 2);
    exd->mFree_qAr_Main(second.qAr);

    // A receipt on a message recorded without its archive has no notice to borrow: the box
    // says so in words, the call after "Подробности:".
    const int32_t loose = exd->journal().mAdd_EXDSent_Short(form, 1, 0, "", "20240131101112",
                                                            "20240131", "1234", "1_TPOA123400005");
    const std::string k5 = "KVT_PB1_TPOA0001_1234202401310_00005.xml";
    const std::string nested3 =
        arj("AFT_FTS0000_1234_20240131_00011.arj",
            {{k5, signedFile(k5, customsReceipt("PB1_TPOA0001_1234202401310_00005.xml", "01"),
                             false)}});
    ui.on("Квитанции группового файла не найдены",
          "извещение ТУ взять не у кого.||Подробности: 390pП Не найден ID_GF  "
          "mGet_ID_GF_by_ID_Sent(" +
              std::to_string(loose) + ")",
          BtnOk, 1);
    ExdReceiptLists third;
    runOver(third, {{"KVIT3.ARJ",
                     arj("KVIT3.ARJ",
                         {{"AFT_FTS0000_1234_20240131_00011.arj",
                           signedFile("AFT_FTS0000_1234_20240131_00011.arj", nested3, false)}}),
                     37}});
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    ASSERT_EQ(third.qKVT.records(), 1u);
    EXPECT_EQ(third.qKVT[1].SZSTATUS.str(), "Нет квитанции от ТУ");
    exd->mFree_qAr_Main(third.qAr);
}

} // namespace
} // namespace tq
