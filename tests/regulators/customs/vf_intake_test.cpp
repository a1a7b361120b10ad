// The intake of what comes back on the bank's currency-violation archives, over archives made by
// the arj tool and files signed by the Verba-OW tools: the office's notice and the receipt on a
// message are bound to the latest sent record of the report their names key; a receipt's result
// code sets the entry's outcome; a notice for another bank binds nothing and stays out of the
// move. The move and the filing make one receipt entry of a report's notice and receipt and file
// the report only when both came.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/engine/engine_fixture.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake.h"
#include "exchange/engine/received_files.h"
#include "platform/clock.h"
#include "regulators/customs/currency_violations/vf_filing.h"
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
    // A receipt on the same report with a size that is no number, or its name given twice, is
    // refused and binds nothing.
    std::string badSize = receipt("OS_1234_0000_20240131_001.xml", "0");
    badSize.replace(badSize.find("<SIZE_ES>100"), 12, "<SIZE_ES>1O0");
    std::string twice = receipt("OS_1234_0000_20240131_001.xml", "0");
    twice.insert(twice.find("<SIZE_ES>"), "<ES>OS_1234_0000_20240131_002.xml</ES>");
    for (const std::string& text : {badSize, twice}) {
        QAR& e = scan("KVITOS_1234_0000_20240131_005.xml", text, false);
        EXPECT_EQ(e.FOK, -1);
        EXPECT_EQ(e.ID_SENT, -1); // as the walk set it: bound to nothing
        EXPECT_EQ(e.ID_LIST, 0);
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
        ui.on("Отладка",
              "Архивный файл \"UVARHOS_9999_0000_20240131_001.xml\" не для вас|Рег № банка в "
              "имени файла 9999 не совпадает в устанвкой 1234",
              BtnOk, 1);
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

namespace sfs = std::filesystem;

// A forged member beside a genuine one: the forged member is refused and kept aside in the
// quarantine folder and its register, the genuine one stays bound whichever comes first.
TEST_F(VfIntake, AForgedMemberIsKeptAsideAndTheGenuineOneBound) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const int32_t id = sent(5, "OS001");
    ASSERT_GT(id, 0);
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "arc").string()) + "\\";
    const std::string text = notice("ARHOS_1234_0000_20240131_001.ARJ");
    const std::string good = "UVARHOS_1234_0000_20240131_001.xml";
    const std::string bad = "UVARHOS_1234_0000_20240131_002.xml";
    std::string forged = signedFile(bad, text);
    forged[forged.size() / 2] ^= 0x20;
    for (bool forgedFirst : {false, true}) {
        SCOPED_TRACE(forgedFirst);
        std::vector<std::pair<std::string, std::string>> members = {{good, signedFile(good, text)},
                                                                    {bad, forged}};
        if (forgedFirst)
            std::swap(members[0], members[1]);
        const std::string bytes = test::arjArchive(
            dir / ("two_" + std::to_string(++fileCount)), "IN2.ARJ", members);
        QAR& e = test::receivedEntry(*exd, qAr, "IN2.ARJ", bytes);
        cExdIntake in(*exd);
        Queue<qArjList> list;
        ASSERT_EQ(in.arj().mARJ_ListBuff(e.PTR, uint32_t(e.LSIZE), list), 0);
        mScanKVT_ARJ_onType_Uv(in, e, list);
        EXPECT_EQ(e.ID_SENT, id);
        EXPECT_EQ(e.FOK, 1);
        EXPECT_EQ(e.LSUBTYPE, 0);
        EXPECT_EQ(e.SZGTD_ESDT.str(), "UVARHOS_1234_0000_20240131_001");
        const std::filesystem::path kept =
            dir / "arc" / "Quarantine" / "UVARHOS_1234_0000_20240131_002" / bad;
        EXPECT_EQ(test::readFile(kept), forged);
        sfs::remove_all(dir / "arc");
    }
    Queue<tqQuarantined> noted;
    ASSERT_TRUE(ExdQuarantine(*exd).read(noted));
    ASSERT_EQ(noted.records(), 1u); // the same path noted again
    EXPECT_EQ(noted[1].SZREASON.view(), "Подпись не верна");
}

// ---- The move and the filing --------------------------------------------------------------------

struct VfFiling : VfIntake {
    void SetUp() override {
        VfIntake::SetUp();
        form = addForm(16, "4498", "", {});
        save = dir / "save";
        kvt = dir / "kvt";
        exd->journal().mPutAF(1, form, fs::fromPosix(save.string()) + "\\", "ExtSavePathMask");
        exd->journal().mPutAF(1, form, fs::fromPosix(kvt.string()) + "\\", "ExtSavePathMask2");
        exd->SZMASKSAVEDIR = fs::fromPosix((dir / "kvtarh").string()) + "\\";
    }
    // One archive received into the run's list, its file on disk.
    void receive(ExdReceiptLists& lists, const std::string& archive, const std::string& member,
                 const std::string& body, bool isNotice) {
        const sfs::path work = dir / ("arj_" + std::to_string(++fileCount));
        const std::string bytes =
            test::arjArchive(work, archive, {{member, signedFile(member, body)}});
        QAR& e = test::receivedEntry(*exd, lists.qAr, archive, bytes);
        e.SZFNFULL = fs::fromPosix((work / archive).string());
        cExdIntake in(*exd);
        Queue<qArjList> list;
        ASSERT_EQ(in.arj().mARJ_ListBuff(e.PTR, uint32_t(e.LSIZE), list), 0);
        if (isNotice)
            mScanKVT_ARJ_onType_Uv(in, e, list);
        else
            mScanKVT_ARJ_onType_Kvit(in, e, list);
    }
    // Move and filing over the lists: the transfers queued.
    std::size_t file(ExdReceiptLists& lists) {
        ExdIntake run(*exd, lists);
        EXPECT_EQ(mMove_qAr_qKVT_VF(run), 0);
        EXPECT_EQ(mRunOver_qKVT_VF(run), 0);
        return run.qTransfer.records();
    }
    ZN_EXDSent sentRecord(int32_t id) {
        ZN_EXDSent s;
        exd->journal().mGet_EXDSent_ByID(s, id);
        return s;
    }
    const QKVT* entryOf(const ExdReceiptLists& lists, int32_t id) {
        for (const QKVT& k : lists.qKVT)
            if (k.ID_SENT == id)
                return &k;
        return nullptr;
    }

    int32_t form = 0;
    sfs::path save, kvt;
};

const char* kNoticeMember = "UVARHOS_1234_0000_20240131_001.xml";
const char* kReceiptMember = "KVITOS_1234_0000_20240131_001.xml";

// A notice and its receipt in one run: one receipt entry, the sent record filed by the receipt's
// code, the texts in the journal, ".txt" and ".xml" copies (the ".xml" without signature, kept
// when already there; the ".txt" rewritten), both archives queued for moving. The receipt also
// becomes the second receipt of the unanswered sister report, which stays unfiled without its
// own notice.
TEST_F(VfFiling, NoticeAndReceiptFileTheReport) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    struct Case {
        const char* rez;
        int32_t status;
        const char* tied2;
    };
    for (const Case& c : {Case{"0", 2, "принято"}, Case{"1", -2, "НЕ принято"}, Case{"2", 2, ""}}) {
        SCOPED_TRACE(c.rez);
        sfs::remove_all(save);
        sfs::remove_all(kvt);
        const int32_t id = sent(form, "OS001");
        const int32_t sister = sent(form, "VBK001");
        const std::string uv = notice("ARHOS_1234_0000_20240131_001.ARJ");
        const std::string kv = receipt("OS_1234_0000_20240131_001.xml", c.rez);
        ExdReceiptLists lists;
        receive(lists, "UV.ARJ", kNoticeMember, uv, true);
        receive(lists, "KV.ARJ", kReceiptMember, kv, false);
        EXPECT_EQ(file(lists), 2u);
        ASSERT_EQ(lists.qKVT.records(), 2u);
        const QKVT* e = entryOf(lists, id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->FOK1, 1);
        EXPECT_EQ(e->SZDESCR.str(), "Вал.Наруш.");
        EXPECT_EQ(e->SZKVT4.str(), "UV.ARJ");
        EXPECT_EQ(e->SZKVT5.str(), "KV.ARJ");
        const ZN_EXDSent s = sentRecord(id);
        EXPECT_EQ(s.lStatus, c.status);
        EXPECT_EQ(s.szTIED1.str(), "принят");
        EXPECT_EQ(s.szTIED2.str(), c.tied2);
        EXPECT_EQ(s.szKVT1_FN.str(), "UVARHOS_1234_0000_20240131_001");
        EXPECT_EQ(s.szKVT2_FN.str(), "KVITOS_1234_0000_20240131_001");
        EXPECT_EQ(s.DTMR.str(), "20240131101112");
        EXPECT_TRUE(s.szStr.str().starts_with("UV.ARJ|KV.ARJ|")) << s.szStr.str();
        const QKVT* v = entryOf(lists, sister);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->SZOKUD.str(), "VBK001");
        EXPECT_EQ(v->FOK1, 0);
        EXPECT_EQ(sentRecord(sister).lStatus, 0);

        std::string text, name;
        EXPECT_GT(exd->journal().mGetKVTFileFromDB(id, 1, 0, nullptr, text, name), 0);
        EXPECT_NE(text.find("REZ_ARH"), std::string::npos);
        EXPECT_GT(exd->journal().mGetKVTFileFromDB(id, 2, 0, nullptr, text, name), 0);
        EXPECT_EQ(name, "KVITOS_1234_0000_20240131_001");
        for (const char* m : {"UVARHOS_1234_0000_20240131_001", "KVITOS_1234_0000_20240131_001"}) {
            EXPECT_TRUE(sfs::exists(save / (std::string(m) + ".txt"))) << m;
            const std::string signedless = m[0] == 'U' ? uv : kv;
            EXPECT_EQ(test::readFile(save / (std::string(m) + ".xml")), signedless);
            EXPECT_EQ(test::readFile(kvt / (std::string(m) + ".xml")), signedless);
        }
        // Once more: the ".txt" copies are written again, the ".xml" copies stay as they are.
        const sfs::path txt = save / "UVARHOS_1234_0000_20240131_001.txt";
        const sfs::path xml = save / "UVARHOS_1234_0000_20240131_001.xml";
        test::writeFile(txt, "old");
        test::writeFile(xml, "kept");
        ExdReceiptLists again;
        receive(again, "UV.ARJ", kNoticeMember, uv, true);
        receive(again, "KV.ARJ", kReceiptMember, kv, false);
        file(again);
        EXPECT_NE(test::readFile(txt), "old");
        EXPECT_EQ(test::readFile(xml), "kept");
        exd->mFree_qAr_Main(lists.qAr);
        exd->mFree_qAr_Main(again.qAr);
    }
}

// What is not filed changes nothing: a receipt without its notice, a notice without its
// receipt, a notice and a receipt of a report never sent. A notice refusing the archive
// records the refusal.
TEST_F(VfFiling, IncompleteOrUnboundChangesNothing) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const int32_t id = sent(form, "OS001");
    {
        ExdReceiptLists lists;
        receive(lists, "KV.ARJ", kReceiptMember, receipt("OS_1234_0000_20240131_001.xml", "0"),
                false);
        receive(lists, "UV.ARJ", kNoticeMember, notice("ARHOS_1234_0000_20240131_009.ARJ"), true);
        EXPECT_EQ(file(lists), 0u);
        EXPECT_EQ(sentRecord(id).lStatus, 0);
        EXPECT_TRUE(test::filesBelow(save).empty());
        // The unbound notice sits under identifier 0 without a form.
        const QKVT* unbound = entryOf(lists, 0);
        ASSERT_NE(unbound, nullptr);
        EXPECT_EQ(unbound->ID_LIST, 0);
        exd->mFree_qAr_Main(lists.qAr);
    }
    {
        ExdReceiptLists lists;
        std::string refusing = notice("ARHOS_1234_0000_20240131_001.ARJ");
        refusing.replace(refusing.find("<REZ_ARH>принят"), 15, "<REZ_ARH>не принят");
        receive(lists, "UV.ARJ", kNoticeMember, refusing, true);
        EXPECT_EQ(file(lists), 1u);
        const ZN_EXDSent s = sentRecord(id);
        EXPECT_EQ(s.lStatus, -1);
        EXPECT_EQ(s.szTIED1.str(), "не принят");
        exd->mFree_qAr_Main(lists.qAr);
    }
}

} // namespace
} // namespace tq
