// The intake of tax-service 440-P archives over archives made by the arj tool, files signed and
// encrypted by the Verba-OW tools: trusted files are listed and read; a forged signature, an
// undecryptable file, a CRC error and names that would leave a folder are never taken, and the
// negative confirmations are read back by xmllint.
#include "common/tcio.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/engine/engine_fixture.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "platform/text_trim.h"
#include "regulators/tax/fns440_filing.h"
#include "regulators/tax/fns440_intake.h"
#include "regulators/tax/fns440_move.h"
#include "regulators/tax/fns440_notices.h"
#include "regulators/tax/tax_setting_keys.h"
#include "regulators/tax/fns440_valid_docs.h"
#include "support/scripted_ui.h"
#include "tax_intake_fixture.h"
#include "tax_mail_sink.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using sfs::path;
using namespace modules::tax;
using test::tqtool;

struct Fns440Intake : test::TaxIntakeFixture {
    int scan(cExdIntake& in, QAR& e) { return mScanKVT_ARJ_onType_AFN(in, e, listOf(in, e)); }
    // The quarantine register as `x` reads it: "reason|path" lines.
    static std::vector<std::string> quarantined(cEXD& x) {
        Queue<tqQuarantined> q;
        EXPECT_TRUE(ExdQuarantine(x).read(q));
        std::vector<std::string> out;
        for (const tqQuarantined& r : q) {
            out.push_back(r.SZREASON.str() + "|" + r.SZPATH.str());
            EXPECT_NE(r.DATE, 0);
        }
        return out;
    }
    // The register as a program started again reads it: another exchange object.
    std::vector<std::string> quarantinedAfterRestart() {
        cEXD again;
        again.INIFILE = exd->INIFILE;
        again.SZBANKREGN = exd->SZBANKREGN.view();
        again.SZNUMFIL = exd->SZNUMFIL.view();
        again.mInit();
        return quarantined(again);
    }
    bool logged(std::string_view text) const {
        for (const tqLog& l : exd->logLines())
            if (l.SZSTR.view().find(text) != std::string_view::npos)
                return true;
        return false;
    }
};

// A message of the tax service: the documents its schemas cover as valid ones of their kind
// (the body stands for the others).
std::string message440(const char* tip, const char* body) {
    const std::string kind = tip;
    if (kind == "РЕШНОПРИОС")
        return test::fns440::file(kind, test::fns440::rpo());
    if (kind == "ЗАПНОНАЛИЧ")
        return test::fns440::file(kind, test::fns440::zsn());
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Файл ИдЭС=\"1\" ТипИнф=\"" +
           std::string(tip) + "\" ВерсФорм=\"3.00\">" + body + "</Файл>\r\n";
}

TEST_F(Fns440Intake, EnvelopeOfArchivesKeepsOnlyTrustedFiles) {
    if (!test::haveProgram("arj") || !test::haveProgram("xmllint"))
        GTEST_SKIP() << "arj or xmllint missing";
    test::ScriptedUi ui;
    const std::string rpo = "RPO11234567_770120240131_000001.xml.vrb";
    const std::string roo = "ROO11234567_770120240131_000002.xml";
    const std::string pno = "PNO11234567_770120240131_000003.xml.vrb";
    const std::string zsn = "ZSN11234567_770120240131_000004.xml";
    std::string forged = signedFile(roo, message440("РЕШНООТМЕН", "<РЕШНООТМЕН НомРешОт=\"2\"/>"), false);
    forged[forged.size() - 11 - 40] ^= 0x55; // a byte of the signature itself
    const std::string first = signedArchive(
        "AFN_MIFNS00_1234567_20240131_00001.arj",
        {{rpo, signedFile(rpo, message440("РЕШНОПРИОС", "<РЕШНОПРИОС НомРешПр=\"1\"><Счет НомСч=\"4070\"/></РЕШНОПРИОС>"), true)},
         {roo, forged},
         {pno, "not encrypted at all"},
});
    const std::string second = signedArchive(
        "AFN_MIFNS00_1234567_20240131_00002.arj",
        {{zsn, signedFile(zsn, message440("ЗАПНОНАЛИЧ", "<ЗАПНОНАЛИЧ НомЗапр=\"4\"/>"), false)}});
    // Names that would leave a folder: the arj tool refuses to store them, our writer does.
    const std::string dots = signedFile("dots.xml", message440("ЗАПНОНАЛИЧ", "<ЗАПНОНАЛИЧ/>"), false);
    const std::string tilde = signedFile("tilde.xml", message440("ЗАПНОНАЛИЧ", "<ЗАПНОНАЛИЧ/>"), false);
    cUnArj writer;
    std::string hostile;
    uint32_t len = 0;
    ASSERT_EQ(writer.mARJ_WriteMembers("AFN_MIFNS00_1234567_20240131_00005.arj",
                                       {{"..\\x.xml", dots.data(), int32_t(dots.size())},
                                        {"A~y4~.xml", tilde.data(), int32_t(tilde.size())}},
                                       hostile, len),
              0);
    hostile.resize(len);
    const std::string third = signedFile("AFN_MIFNS00_1234567_20240131_00005.arj", hostile, false);
    const std::string envelope = arj("KVIT.ARJ", {{"AFN_MIFNS00_1234567_20240131_00001.arj", first},
                                                  {"AFN_MIFNS00_1234567_20240131_00002.arj", second},
                                                  {"AFN_MIFNS00_1234567_20240131_00005.arj", third},
                                                  {"ZZZ_1.arj", "x"}});
    cExdIntake in(*exd);
    QAR& e = entry("KVIT.ARJ", envelope);
    // The operator is told of the file that cannot be decrypted and of its answer.
    ui.on("", "Файл не расшифрован PNO11234567_770120240131_000003.xml||Создан PB1 с кодом \"05\"|",
          BtnOk, 1);
    EXPECT_EQ(scan(in, e), 0);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_NE(ui.boxes()[0].text.find("PB1_PNO11234567_770120240131_000003"), std::string::npos)
        << ui.transcript();
    EXPECT_EQ(e.LTYPE, 15);
    EXPECT_EQ(e.FXML, 1);
    EXPECT_EQ(e.SZOKUD.view(), "440П -  архив.файл");
    Queue<tq440pRow>* rows = rowsOf<tq440pRow>(e.PQFNS_365P_IN);
    ASSERT_NE(rows, nullptr);
    std::vector<std::string> listed;
    for (const tq440pRow& r : *rows)
        listed.push_back(std::to_string(r.LEVEL) + " " + r.STR.str() + " " + std::to_string(r.FTRUSTED));
    const std::vector<std::string> expected = {
        "1 AFN_MIFNS00_1234567_20240131_00001.arj 1", "2 " + rpo + " 1", "2 " + roo + " 0",
        "1 AFN_MIFNS00_1234567_20240131_00002.arj 1", "2 " + zsn + " 1",
        "1 AFN_MIFNS00_1234567_20240131_00005.arj 1"};
    EXPECT_EQ(listed, expected);
    const tq440pRow& good = (*rows)[2];
    ASSERT_NE(good.file.as<GRPO>(), nullptr);
    EXPECT_EQ(good.file.as<GRPO>()->PQSCHET.size(), 1u);
    EXPECT_EQ(good.SZOKUD.view(), "__RPO17701000001.xml");
    EXPECT_EQ(good.SZAFN.view(), "AFN_MIFNS00_1234567_20240131_00001.arj");
    EXPECT_GT(good.LORIGINBUFFLEN, int32_t(good.SZBUFF.size()));
    ASSERT_NE((*rows)[5].file.as<GZSN>(), nullptr);

    // The forged file is kept aside in its archive's dated folder, not where it could be filed.
    const tq440pRow& bad = (*rows)[3];
    ASSERT_FALSE(bad.SZQUARANTINE.empty());
    const path q = fs::toPosix(bad.SZQUARANTINE.view());
    EXPECT_TRUE(sfs::exists(q));
    EXPECT_NE(q.string().find("2024/01/31/AFN_MIFNS00_1234567_20240131_00001/Quarantine"),
              std::string::npos)
        << q;
    EXPECT_EQ(test::readFile(q), forged);
    // Both files kept aside are in the quarantine register, each with its reason and path.
    const std::vector<std::string> registered = quarantined(*exd);
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered[0], "Подпись не верна|" + bad.SZQUARANTINE.str());
    EXPECT_EQ(registered[1].rfind("Не расшифрован|", 0), 0u) << registered[1];
    EXPECT_NE(registered[1].find("00001\\Quarantine\\" + pno), std::string::npos) << registered[1];
    EXPECT_EQ(test::readFile(fs::toPosix(registered[1].substr(registered[1].find('|') + 1))),
              "not encrypted at all");

    // Answers: "04" on the forged file, "05" on the one that cannot be decrypted; nothing else.
    const std::vector<path> pb1 = filesUnder(dir / "pb1");
    ASSERT_EQ(pb1.size(), 2u);
    for (const path& f : pb1) {
        const std::string n = f.filename().string();
        if (n.find("ROO") != std::string::npos)
            EXPECT_EQ(pb1Code(f), "04") << n;
        else
            EXPECT_EQ(pb1Code(f), "05") << n;
    }
    // The names that would leave a folder wrote nothing anywhere.
    for (const path& f : filesUnder(dir.path()))
        EXPECT_EQ(f.filename().string().find("x.xml"), std::string::npos) << f;
}

TEST_F(Fns440Intake, ForgedArchiveIsQuarantinedWhole) {
    if (!test::haveProgram("arj") || !test::haveProgram("xmllint"))
        GTEST_SKIP() << "arj or xmllint missing";
    test::ScriptedUi ui;
    const std::string zsn = "ZSN11234567_770120240131_000004.xml";
    std::string a = signedArchive(
        "AFN_MIFNS00_1234567_20240131_00003.arj",
        {{zsn, signedFile(zsn, message440("ЗАПНОНАЛИЧ", "<ЗАПНОНАЛИЧ/>"), false)}});
    a[a.size() - 11 - 30] ^= 0x01;
    const std::string envelope = arj("KVIT.ARJ", {{"AFN_MIFNS00_1234567_20240131_00003.arj", a}});
    cExdIntake in(*exd);
    QAR& e = entry("KVIT.ARJ", envelope);
    scan(in, e);
    Queue<tq440pRow>* rows = rowsOf<tq440pRow>(e.PQFNS_365P_IN);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->records(), 1u);
    EXPECT_EQ((*rows)[1].FTRUSTED, 0);
    const std::vector<path> pb1 = filesUnder(dir / "pb1");
    ASSERT_EQ(pb1.size(), 1u);
    EXPECT_EQ(pb1Code(pb1[0]), "04");
    EXPECT_NE(pb1[0].filename().string().find("AFN_MIFNS00_1234567_20240131_00003"),
              std::string::npos);
    // The operator's list of quarantined files shows the archive with its reason and path,
    // also to a program started again; taken in again, it is still one row.
    const std::string kept = (*rows)[1].SZQUARANTINE.str();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(test::readFile(fs::toPosix(kept)), a);
    const std::vector<std::string> expected = {"Подпись не верна|" + kept};
    EXPECT_EQ(quarantined(*exd), expected);
    scan(in, entry("KVIT.ARJ", envelope));
    EXPECT_EQ(quarantinedAfterRestart(), expected);
}

// A register that cannot be written: the file is still kept aside, never filed or answered
// "01", and the failure is logged; a register that cannot be read lists nothing and says so.
TEST_F(Fns440Intake, QuarantineRegisterThatCannotBeWritten) {
    if (!test::haveProgram("arj") || !test::haveProgram("xmllint"))
        GTEST_SKIP() << "arj or xmllint missing";
    test::ScriptedUi ui;
    const std::string zsn = "ZSN11234567_770120240131_000004.xml";
    std::string a = signedArchive(
        "AFN_MIFNS00_1234567_20240131_00003.arj",
        {{zsn, signedFile(zsn, message440("ЗАПНОНАЛИЧ", "<ЗАПНОНАЛИЧ/>"), false)}});
    a[a.size() - 11 - 30] ^= 0x01;
    const path reg = fs::toPosix(ExdQuarantine(*exd).registerPath());
    sfs::create_directories(reg); // a folder where the register would go
    cExdIntake in(*exd);
    QAR& e = entry("KVIT.ARJ", arj("KVIT.ARJ", {{"AFN_MIFNS00_1234567_20240131_00003.arj", a}}));
    scan(in, e);
    Queue<tq440pRow>* rows = rowsOf<tq440pRow>(e.PQFNS_365P_IN);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->records(), 1u);
    EXPECT_EQ((*rows)[1].FTRUSTED, 0);
    EXPECT_TRUE(sfs::exists(fs::toPosix((*rows)[1].SZQUARANTINE.view())));
    const std::vector<path> pb1 = filesUnder(dir / "pb1");
    ASSERT_EQ(pb1.size(), 1u);
    EXPECT_EQ(pb1Code(pb1[0]), "04");
    EXPECT_TRUE(logged("Не прочитан список карантина"));
    Queue<tqQuarantined> q;
    EXPECT_FALSE(ExdQuarantine(*exd).read(q));
    EXPECT_TRUE(q.empty());
}

// A decision from the tax service, end to end: taken in, moved, filed into the import and the
// dated archive folders, journaled (kinds 24 and 1024) and confirmed with a PB1 "01". When its
// import copy cannot be written, it is neither journaled nor confirmed.
TEST_F(Fns440Intake, DecisionIsFiledAndConfirmed) {
    if (!test::haveProgram("arj") || !test::haveProgram("xmllint"))
        GTEST_SKIP() << "arj or xmllint missing";
    test::ScriptedUi ui;
    const int32_t form = addForm(15, "440", "", {});
    test::TaxMailSink mail(*exd, dir.path());
    ASSERT_TRUE(mail.ok());
    ASSERT_TRUE(mail.mailsFrom(form));
    const std::string rpo = "RPO11234567_770120240131_000001.xml.vrb";
    std::string decision = test::fns440::rpo();
    decision.replace(decision.find("ООО &quot;Ромашка&quot;"), 23, "ООО &lt;Ромашка&gt;");
    const std::string body = test::fns440::file("РЕШНОПРИОС", decision);
    const std::string archive = signedArchive("AFN_MIFNS00_1234567_20240131_00001.arj",
                                              {{rpo, signedFile(rpo, body, true)}});
    const std::string envelope = arj("KVIT.ARJ", {{"AFN_MIFNS00_1234567_20240131_00001.arj", archive}});
    const path received = dir / "in" / "KVIT.ARJ";
    sfs::create_directories(received.parent_path());
    test::writeFile(received, envelope);
    struct Case {
        const char* importFolder;
        bool filed;
    } cases[] = {{"abs", true}, {"blocked/abs", false}};
    test::writeFile(dir / "blocked", "a file where the folder should be");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.importFolder);
        sfs::remove_all(dir / "pb1");
        sfs::remove_all(dir / "arch");
        exd->moduleSettings.set(tax_keys::szCopyFNS365PTo,
                                fs::fromPosix((dir / c.importFolder).string()) + "\\");
        exd->SZMASKSAVEDIR = fs::fromPosix((dir / "kvtarh").string()) + "\\";
        exd->moduleSettings.set(tax_keys::fGenPB1, "1");
        ExdReceiptLists lists;
        QAR a;
        a.NAME = "KVIT.ARJ";
        a.SZFNFULL = fs::fromPosix(received.string());
        a.PTR = exd->PCIO->mHeapAlloc(envelope.size() + 1);
        std::memcpy(a.PTR, envelope.data(), envelope.size());
        a.LSIZE = int32_t(envelope.size());
        lists.qAr.add(a);
        a.PTR = nullptr;
        cExdIntake in(*exd);
        Queue<qArjList> list;
        ASSERT_EQ(in.arj().mARJ_ListBuff(lists.qAr[1].PTR, uint32_t(lists.qAr[1].LSIZE), list), 0);
        mScanKVT_ARJ_onType_AFN(in, lists.qAr[1], list);
        ExdIntake run(*exd, lists);
        mMove_qAr_qKVT_440P(run);
        ASSERT_EQ(lists.qKVT.records(), 1u);
        EXPECT_EQ(lists.qKVT[1].LSUBTYPE, 1);
        EXPECT_EQ(lists.qKVT[1].ID_LIST, form);
        mRunOverKVT_440P(run);
        const QKVT& e = lists.qKVT[1];
        const std::string file = "RPO11234567_770120240131_000001.xml";
        const path A = dir / "arch" / "2024" / "01" / "31" / "AFN_MIFNS00_1234567_20240131_00001";
        if (!c.filed) {
            EXPECT_EQ(e.ID_SENT, 0);
            EXPECT_EQ(e.LSTYLE01, 3);
            EXPECT_TRUE(filesUnder(dir / "pb1").empty());
            exd->mFree_qAr_Main(lists.qAr);
            continue;
        }
        ASSERT_GT(e.ID_SENT, 0);
        EXPECT_EQ(test::readFile(dir / "abs" / (file + ".xml")), body);
        EXPECT_EQ(test::readFile(A / (file + ".xml")), body);
        EXPECT_EQ(test::readFile(A / "Signed" / (file + ".xml")).size(), size_t(e.LORIGINBUFF1LEN));
        EXPECT_EQ(test::readFile(A / "KVIT.ARJ"), envelope);
        std::string text, name;
        EXPECT_GT(exd->journal().mGetKVTFileFromDB(e.ID_SENT, 24, 0, nullptr, text, name), 0);
        EXPECT_EQ(name, file);
        EXPECT_GT(exd->journal().mGetKVTFileFromDB(e.ID_SENT, 1024, 0, nullptr, text, name), 0);
        const std::vector<path> pb1 = filesUnder(dir / "pb1");
        ASSERT_EQ(pb1.size(), 1u);
        EXPECT_EQ(pb1[0].filename().string(), "PB1_" + file + ".xml");
        EXPECT_EQ(pb1Code(pb1[0]), "01");
        EXPECT_EQ(run.qTransfer.records(), 1u);
        exd->mFree_qAr_Main(lists.qAr);
    }
    // One notification mail, on the message filed; its values escaped.
    const std::string got = mail.delivered();
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 1) << got;
    EXPECT_EQ(got.rfind("440П Приостановление НО", 0), 0u) << got;
    const std::string html = got.substr(std::min(got.find('\t'), got.size()));
    EXPECT_NE(html.find("ООО &lt;Ромашка&gt;"), std::string::npos) << got;
    EXPECT_EQ(html.find("<Ромашка>"), std::string::npos) << got;
}

// The office's notice on one of the bank's archives binds to every sent file of that archive,
// positive only with code "01"; several notices in one archive all keep their entries; a notice
// whose signature is not trusted binds to nothing; the move turns the entries into receipts.
TEST_F(Fns440Intake, NoticeBindsToEverySentFileOfItsArchive) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    exd->mPutIniValue("szVerbaPathFNS", keys("0001ABCDEF"));
    exd->SZBASEDIRFNS = keys("0001ABCDEF");
    const int32_t form = addForm(15, "440", "", {});
    test::TaxMailSink mail(*exd, dir.path());
    ASSERT_TRUE(mail.ok());
    ASSERT_TRUE(mail.mailsFrom(form));
    const std::string ours = "AFN_1234567_MIFNS00_20240131_00007.arj";
    const int32_t gf = exd->journal().mAdd_EXDGF_Short(ours, dateFromYmd(2024, 1, 31), 6);
    std::vector<int32_t> ids;
    for (const char* okud : {"1_RPO17701000001", "2_ZSO177010000021", "3_ROO17701000003"})
        ids.push_back(exd->journal().mAdd_EXDSent_Short(form, 1, gf, "", "20240131120000",
                                                         "20240131", "1234", okud));
    auto notice = [&](const char* code) {
        return message440("ИЗВЦБКОНТР", (std::string("<ИЗВЦБКОНТР ИмяФайла=\"") + ours +
                                         "\" КодРезПроверки=\"" + code +
                                         "\" ДатаВремяПроверки=\"2024-02-01T10:11:12\"/>")
                                            .c_str());
    };
    const std::string n1 = "IZVTUB_AFN_1234567_MIFNS00_20240131_00007.xml";
    std::string forged = signedFile("forged.xml", notice("01"), false);
    forged[forged.size() - 11 - 40] ^= 0x10;
    const std::string archive =
        arj("IZV.ARJ", {{n1, signedFile("n1.xml", notice("02"), false)},
                        {"IZVTUB_AFN_1234567_MIFNS00_20240131_00008.xml", forged},
                        {"KWTFCB_X.xml", "x"}});
    cExdIntake in(*exd);
    QAR& e = entry("IZV.ARJ", archive);
    Queue<qArjList> list;
    ASSERT_EQ(in.arj().mARJ_ListBuff(e.PTR, uint32_t(e.LSIZE), list), 0);
    EXPECT_EQ(mScanKVT_ARJ_onType_440p_IZVTUB(in, e, list), 1);
    EXPECT_EQ(e.ID_GF, gf);
    EXPECT_EQ(e.ID_LIST, form);
    Queue<tq440pRow>* rows = rowsOf<tq440pRow>(e.PQFNS_365P_IN);
    ASSERT_NE(rows, nullptr);
    std::vector<std::string> listed;
    for (const tq440pRow& r : *rows) {
        listed.push_back(std::to_string(r.LEVEL) + " " + r.SZOKUD.str() + " " +
                         std::to_string(r.CODE) + " " + std::to_string(r.FTRUSTED));
    }
    const std::vector<std::string> expected = {
        "1  0 1", "2 11RPO17701000001 -1 1", "2 21ZSO177010000021 -1 1", "2 31ROO17701000003 -1 1",
        "1  0 0"};
    EXPECT_EQ(listed, expected);
    // The archive's one trusted notice is mailed to the form that sent the archive: refused,
    // three sent records; the forged one is not.
    const std::string got = mail.delivered();
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 1) << got;
    EXPECT_EQ(got.rfind("440П Арх.файл " + ours + " НЕ  принят. Записей 3\t", 0), 0u) << got;
    EXPECT_NE(got.find("<H3>ФНС 440П</H3><Table><tr><td>Архив:</td><td><b>" + ours +
                       "</b></td></tr><tr><td></td><td><b>НЕ  принят</b></td></tr>"
                       "<tr><td>Записей</td><td><b>3</b></td></tr>"),
              std::string::npos)
        << got;
    EXPECT_NE(got.find("КодРезПроверки"), std::string::npos) << got;

    // A single positive notice file: the move makes one receipt per sent file, "Нет квитанции"
    // waiting for the tax service's receipt.
    const std::string single = signedFile(n1, notice("01"), false);
    QAR& s = entry(n1, single);
    EXPECT_EQ(mScanKVT_onType_IZVTUB(in, s), 1);
    ExdReceiptLists lists;
    lists.qAr.add(s);
    s.PQFNS_365P_IN = nullptr;
    s.PTR = nullptr;
    ExdIntake run(*exd, lists);
    mMove_qAr_qKVT_440P(run);
    ASSERT_EQ(lists.qKVT.records(), 3u);
    for (const QKVT& k : lists.qKVT) {
        EXPECT_EQ(k.FOK1, 1);
        EXPECT_EQ(k.FEXISTKVT1, 1);
        EXPECT_EQ(k.SZSTATUS.view(), "Ожидает извещ. от ФНС");
        EXPECT_NE(std::find(ids.begin(), ids.end(), k.ID_SENT), ids.end());
    }
    exd->mFree_qAr_Main(lists.qAr);
}

// The automatic confirmation goes to the form's folder when no folder of its own is set, and a
// confirmation that cannot be written there is logged as not written.
TEST_F(Fns440Intake, AutomaticConfirmationInTheFormsFolder) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint missing";
    test::ScriptedUi ui;
    const int32_t form = addForm(15, "440", "", {});
    exd->moduleSettings.set(tax_keys::fGenPB1, "1");
    exd->moduleSettings.set(tax_keys::szGenPB1_Path, "");
    exd->moduleSettings.set(tax_keys::szCopyFNS365PTo, "");
    const std::string file = "RPO11234567_770120240131_000001.xml";
    const std::string body = test::fns440::file("РЕШНОПРИОС", test::fns440::rpo());
    struct Case {
        bool blocked;
        const char* logged;
    } cases[] = {{false, "fns440 Записано пол. подтверждение PB1: "},
                 {true, "fns440 НЕ записано пол. подтверждение PB1:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        const path pb1 = dir / ("PB1_" + file + ".xml");
        sfs::remove_all(pb1);
        if (c.blocked)
            sfs::create_directories(pb1 / "in the way");
        exd->clearLog();
        ExdReceiptLists lists;
        QKVT e;
        e.LTYPE = 15;
        e.LSUBTYPE = 1;
        e.LTYPEREC = 1;
        e.ID_LIST = form;
        e.FOK1 = 1;
        e.SZFILE1 = file;
        e.SZBUFF1 = body;
        e.LCTRLSUM = uint32_t(body.size()) + (c.blocked ? 1 : 0);
        e.SZOKUD = "__RPO1123456";
        e.SZDTMO = "20240131";
        e.SZDTMF = "20240131101010";
        e.SZDTMR = "20240201101010";
        e.SZFNTR = "AFN_MIFNS00_1234567_20240131_00001";
        e.SZDESCR = "440П";
        lists.qKVT.add(e);
        ExdIntake run(*exd, lists);
        mRunOverKVT_440P(run);
        EXPECT_GT(lists.qKVT[1].ID_SENT, 0) << ui.transcript();
        EXPECT_TRUE(logged(c.logged));
        EXPECT_EQ(sfs::is_regular_file(pb1), !c.blocked);
        if (!c.blocked) {
            EXPECT_EQ(pb1Code(pb1), "01");
        }
    }
}

// A tax-service receipt whose own notice did not come in the run takes the notice another
// file of its archive received; a sent record without its archive is reported to the operator
// and its line keeps waiting.
TEST_F(Fns440Intake, ReceiptWithoutItsNoticeBorrowsTheArchiveNotice) {
    test::ScriptedUi ui;
    ui.on("Квитанции группового файла не найдены", "mGet_ID_GF_by_ID_Sent(", BtnOk);
    const int32_t form = addForm(15, "440", "", {});
    const int32_t gf = exd->journal().mAdd_EXDGF_Short("AFN_1234567_MIFNS00_20240131_00007.arj",
                                                       dateFromYmd(2024, 1, 31), 6);
    const int32_t noticed = exd->journal().mAdd_EXDSent_Short(form, 1, gf, "", "20240131120000",
                                                              "20240131", "1234", "1_RPO1");
    const int32_t waiting = exd->journal().mAdd_EXDSent_Short(form, 2, gf, "", "20240131120000",
                                                              "20240131", "1234", "2_ZSO1");
    const int32_t alone = exd->journal().mAdd_EXDSent_Short(form, 3, 0, "", "20240131120000",
                                                            "20240131", "1234", "3_ROO1");
    exd->journal().mUpdate_EXDSent_Str(noticed, "20240201101112", 1, "IZV.ARJ|KWT.ARJ|||", "",
                                       "Подпись верна", "", "IZVTUB_1", "");
    ExdReceiptLists lists;
    for (int32_t id : {waiting, alone}) {
        QKVT e;
        e.ID_SENT = id;
        e.LTYPE = 15;
        e.LSUBTYPE = 3;
        e.LTYPEREC = 1;
        e.FEXISTKVT2 = 1;
        e.FOK2 = 1;
        e.SZSTATUS = "Нет квитанции от ТУ";
        lists.qKVT.add(e);
    }
    ExdIntake run(*exd, lists);
    mMove_qAr_qKVT_440P(run);
    const QKVT& got = lists.qKVT[1];
    EXPECT_EQ(got.FOK1, 1);
    EXPECT_EQ(got.FEXISTKVT1, 0);
    EXPECT_EQ(got.SZSTATUS.view(), "Выполнено");
    EXPECT_EQ(got.SZDTMR.view(), "20240201101112");
    EXPECT_EQ(got.SZRESULTAT1.view(), "Подпись верна");
    EXPECT_EQ(got.SZKVT4.view(), "IZV.ARJ");
    const QKVT& left = lists.qKVT[2];
    EXPECT_EQ(left.FOK1, 0);
    EXPECT_EQ(left.SZSTATUS.view(), "Нет квитанции от ТУ");
    const std::vector<test::Box> boxes = ui.boxes();
    ASSERT_EQ(boxes.size(), 1u) << ui.transcript();
    EXPECT_NE(boxes[0].text.find("Подробности: 440П Не найден ID_GF  mGet_ID_GF_by_ID_Sent(" +
                                 std::to_string(alone) + ")"),
              std::string::npos)
        << ui.transcript();
}

// A 365-P notice in the DOS code page binds to every sent file of its archive; the same notice
// with a forged signature binds to none.
TEST_F(Fns440Intake, Notice365BindsOnlyWhenTrusted) {
    test::ScriptedUi ui;
    exd->mPutIniValue("szVerbaPathFNS", keys("0001ABCDEF"));
    exd->SZBASEDIRFNS = keys("0001ABCDEF");
    const int32_t form = addForm(15, "440", "", {});
    const std::string ours = "AFN_1234567_MIFNS00_20240131_001.ARJ";
    const int32_t gf = exd->journal().mAdd_EXDGF_Short(ours, dateFromYmd(2024, 1, 31), 6);
    for (const char* okud : {"1_P17701000001", "2_Z17701000002"})
        exd->journal().mAdd_EXDSent_Short(form, 1, gf, "", "20240131120000", "20240131", "1234",
                                          okud);
    const std::string text = cp1251ToCp866(ours + "\r\n01@@@\r\n2024-02-01\r\n10:15:00");
    const std::string name = "IZVTUB_AFN_1234567_MIFNS00_20240131_001.txt";
    for (bool forged : {false, true}) {
        SCOPED_TRACE(forged);
        std::string signedText = signedFile(name, text, false);
        if (forged)
            signedText[signedText.size() - 11 - 40] ^= 0x10;
        cExdIntake in(*exd);
        QAR& e = entry(name, signedText);
        EXPECT_EQ(mScanKVT_onType_365p_IZVTUB(in, e), 1);
        Queue<tq365pRow>* rows = rowsOf<tq365pRow>(e.PQFNS_365P_IN);
        ASSERT_NE(rows, nullptr);
        std::vector<std::string> listed;
        for (const tq365pRow& r : *rows)
            listed.push_back(std::to_string(r.LEVEL) + " " + r.SZOKUD.str() + " " +
                             std::to_string(r.CODE));
        const std::vector<std::string> expected =
            forged ? std::vector<std::string>{"1  0"}
                   : std::vector<std::string>{"1  0", "2 11P17701000001 1", "2 21Z17701000002 1"};
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(e.G365P_IZV.SZCODE.view(), "01");
    }
    modules::tax::assembleFns365Notices(*exd);
    EXPECT_TRUE(static_cast<bool>(exd->modules().intakeScanner(3)));
}

TEST_F(Fns440Intake, TheModuleReadsArchiveType35) {
    modules::tax::assembleFns440Intake(*exd);
    EXPECT_TRUE(static_cast<bool>(exd->modules().intakeScanner(35)));
}

} // namespace
} // namespace tq
