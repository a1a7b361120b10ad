// The binding of deal-passport receipts to the bank's sent reports: receipts read by the intake
// from archives made by the arj tool (customs' and the tax service's) and the office's first
// receipt meet in one receipt entry per sent report, with the status their pair gives.
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/engine_fixture.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake.h"
#include "exchange/engine/received_files.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "ps_receipt_texts.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/deal_passports/ps_binding.h"
#include "regulators/customs/deal_passports/ps_intake.h"
#include "support/scripted_ui.h"

namespace tq {
namespace {

using namespace modules::customs;
using test::psCustomsReceipt;
using test::psTaxReceipt;

// Runs the binding of deal-passport receipts from end to end. Each test writes sent reports into
// the journal, queues incoming receipts in lists.qAr, calls move, and looks up the resulting
// entries in lists.qKVT by sent id and subtype. Customs and tax receipts go through real signing,
// packing and scanning, while the office's first receipt is built directly as the rows a scan
// would leave. The reports must be added before move, which binds receipts to them by passport key
// and bank.
struct PsBinding : test::EngineFixture {
    void SetUp() override {
        test::EngineFixture::SetUp();
        exd->mPutIniValue("szTransportType", "0");
        exd->mPutIniValue("szCryPath", keys("0001ABCDEF"));
        exd->mPutIniValue("szFTSPath", keys("0001ABCDEF"));
        exd->mInit();
        exd->SZTRANSPORTTYPE = "0";
        exd->SZCRYPATH = keys("0001ABCDEF");
        exd->SZFTSPATH = keys("0001ABCDEF");
        // The two save folders differ, so an expected path shows which setting it was built from.
        exd->moduleSettings.set(customs_keys::szFTSSavePath, "kvt\\FTS\\");
        exd->moduleSettings.set(customs_keys::szFNSPSSavePath, "kvt\\FNS_PS\\");
        exd->SZBANKREGN = "1234";
        exd->SZNUMFIL = "0000";
        form = addForm(13, "ps", "1", {}, "Паспорт сделки");
        // Every sent report of these tests belongs to this one group file; its name and its date,
        // 29 January, come back in the entries as SZGF, SZFNTR, LDATE_GF and the save path.
        gf = exd->journal().mAdd_EXDGF_Short("PS_1234_0000_G_20240129_001.ARJ",
                                             dateFromYmd(2024, 1, 29), 13);
    }
    void TearDown() override {
        // Both lists are freed through exd, so this comes before the base class takes its fixture
        // down.
        exd->mFree_qKVT(lists.qKVT);
        exd->mFree_qAr_Main(lists.qAr);
        test::EngineFixture::TearDown();
    }
    // Adds one sent report to the group file and returns its journal id. The okud is the passport
    // number and type, as in "12345678_1"; an empty dtmr means that the journal holds no first
    // receipt for the report yet.
    int32_t sent(const char* okud, const char* rnko, const char* dtmo, const char* dtmf,
                 const char* dtmr) {
        ZN_EXDSent s;
        s.ID_List = form;
        s.OKUD = okud;
        s.RNKO = rnko;
        s.DTMO = dtmo;
        s.DTMF = dtmf;
        s.DTMR = dtmr;
        s.ID_GF = gf;
        return exd->journal().mAdd_EXDSent_Rec(s);
    }
    std::string signedFile(const std::string& name, const std::string& body) {
        // The counter gives each file a folder of its own, so equal names in one test don't
        // overwrite each other.
        return test::verbaSigned(dir / "base", dir / "files" / std::to_string(++count) / name, body,
                                 "0002ABCDEF01");
    }
    // Packs receipts as they arrive: each file is signed, all go into TRNS.ARJ, and that archive
    // becomes the single member of KVIT.ARJ. The scan for the given type, 7 for customs and 15 for
    // the tax service, then leaves its rows on a new entry of lists.qAr. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    void receipts(int type, const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<std::pair<std::string, std::string>> members;
        for (const auto& [name, body] : files)
            members.push_back({name, signedFile(name, body)});
        const std::string nested =
            test::arjArchive(dir / ("arj_" + std::to_string(++count)), "TRNS.ARJ", members);
        // The counter also ends the member's name: two signed files and the inner archive make it
        // 3, giving FTSPS_1234_0000_20240131_003.ARJ. The number keeps three digits only while the
        // counter is below ten.
        const std::string member = (type == 7 ? "FTSPS" : "FNSPS") +
                                   std::string("_1234_0000_20240131_00") + std::to_string(count) +
                                   ".ARJ";
        const std::string envelope = test::arjArchive(dir / ("arj_" + std::to_string(++count)),
                                                      "KVIT.ARJ", {{member, nested}});
        QAR& e = test::receivedEntry(*exd, lists.qAr, "KVIT.ARJ", envelope);
        cExdIntake in(*exd);
        Queue<qArjList> list;
        ASSERT_EQ(in.arj().mARJ_ListBuff(e.PTR, uint32_t(e.LSIZE), list), 0);
        ASSERT_EQ(type == 7 ? mScanKVT_ARJ_onType_FTS_PS(in, e, list)
                            : mScanKVT_ARJ_onType_FNS_PS(in, e, list),
                  0);
    }
    // The office's first receipt on the transport file of a sent passport file.
    void firstReceipt(const char* okud, int32_t status) {
        QAR& e = lists.qAr[lists.qAr.add(QAR{})];
        e.NAME = "UV.ARJ";
        e.SZFNFULL = "in\\UV.ARJ";
        e.LTYPE = 13;
        // "1" marks a first receipt; the scans of customs receipts set "2" here.
        e.SZTIED = "1";
        e.SZDTMO = "20240130";
        e.SZDTMR = "20240130120000";
        Queue<tqFnsRow>& rows = makeRows<tqFnsRow>(e.PQFNS);
        tqFnsRow head;
        head.STR = "UV.ARJ";
        head.LEVEL = 1;
        // The rows count from 1, so the head is row 1 and the receipt itself row 2, the one a
        // later test changes.
        rows.add(head);
        tqFnsRow r;
        r.STR = "UVPSKR_1234_0000_20240130_001.TXT";
        r.SZFN = r.STR.view();
        r.LEVEL = 2;
        r.FLAG = 1;
        r.LSTYLE01 = status;
        r.SZOKUD = okud;
        r.SZRNKO = "1234";
        r.SZFNTR = "PS_1234_0000_G_20240129_001";
        r.SZRESULT = status == 3 ? "не принят" : "принят";
        r.SZORIGINBUFF = "notice";
        r.LORIGINBUFFLEN = 6;
        rows.add(r);
    }
    // Finds the first entry for a sent report, with subtype 0 for customs and 2 for the tax
    // service. It returns null when there is none, so a test must check the pointer before reading
    // it.
    const QKVT* entryOf(int32_t id, int32_t subType) const {
        for (const QKVT& k : lists.qKVT)
            if (k.ID_SENT == id && k.LSUBTYPE == subType)
                return &k;
        return nullptr;
    }
    int move() {
        ExdIntake run(*exd, lists);
        return mMove_qAr_to_qKVT_PS(run);
    }

    ExdReceiptLists lists;
    int32_t form = 0, gf = 0;
    int count = 0;
};

// Two sent reports of one passport in the customs receipt's date range: the one whose first
// receipt came is bound, the other passed over; a receipt of a later run than the first
// receipt is done when accepted and refused when not, the first receipt read from the journal.
TEST_F(PsBinding, CustomsReceiptsBindTheAnsweredReportOfTheirDay) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    // This report differs from the next in its empty dtmr, which is what gets it passed over; it
    // also comes first, so taking simply the first match would bind the wrong one.
    const int32_t waiting = sent("12345678_1", "1234", "20240130", "20240130080000", "");
    const int32_t answered =
        sent("12345678_1", "1234", "20240130", "20240130090000", "20240130120000");
    const int32_t refused =
        sent("87654321_5", "1234", "20240130", "20240130090000", "20240130120000");
    // The result comes from the first letter of the name, F for accepted and E for refused. The
    // file named inside gives the key: PS12345678_1234_0000_1_9.xml leads to 12345678_1 at bank
    // 1234.
    receipts(7, {{"F_1.xml", psCustomsReceipt("1234", "PS12345678_1234_0000_1_9.xml")},
                 {"E_2.xml", psCustomsReceipt("1234", "PS87654321_1234_0000_5_9.xml")}});
    ASSERT_EQ(move(), 0);
    ASSERT_EQ(lists.qKVT.records(), 2u);
    EXPECT_EQ(entryOf(waiting, 0), nullptr);
    const QKVT* a = entryOf(answered, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->FOK2, 1);
    EXPECT_EQ(a->LSTATUS, 1);
    EXPECT_EQ(a->SZSTATUS.str(), "Выполнен");
    EXPECT_EQ(a->SZDESCR.str(), "Паспорт сделки");
    EXPECT_EQ(a->SZFILE2.str(), "F_1.xml");
    EXPECT_EQ(a->SZDTMO.str(), "20240130");
    EXPECT_EQ(a->SZGF.str(), "PS_1234_0000_G_20240129_001.ARJ");
    EXPECT_EQ(a->SZFNTR.str(), "PS_1234_0000_G_20240129_001");
    EXPECT_EQ(a->LDATE_GF, dateFromYmd(2024, 1, 29));
    // The dated folders follow the group file's 29 January, not the day of the receipt.
    EXPECT_EQ(a->SZSAVEPATH.str(), "kvt\\FNS_PS\\2024\\01\\29\\PS_1234_0000_G_20240129_001\\");
    EXPECT_EQ(a->SZORIGINBUFF2.str(), psCustomsReceipt("1234", "PS12345678_1234_0000_1_9.xml"));
    EXPECT_EQ(a->FEXISTKVT2, 1);
    const QKVT* r = entryOf(refused, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->FOK2, -1);
    EXPECT_EQ(r->LSTATUS, 3);
    EXPECT_EQ(r->SZSTATUS.str(), "Не принят");
    // The description depends on the passport type at the end of the key: type 5 adds "(5,6)",
    // type 1 adds nothing.
    EXPECT_EQ(r->SZDESCR.str(), "Паспорт сделки (5,6)");
    EXPECT_EQ(r->LSTYLE07, 3);
    std::string log;
    for (const tqLog& l : exd->logLines())
        log += l.SZSTR.str() + "\n";
    EXPECT_NE(log.find("inDateRange"), std::string::npos);
    // Passing a report over is not silent, as the log names it by its id.
    EXPECT_NE(log.find("(ID = " + std::to_string(waiting) + ")"), std::string::npos);
}

// A customs receipt on a passport the bank never sent, and a receipt without the bank's number:
// each is told in words under its own caption, the internal text after "Подробности:".
TEST_F(PsBinding, UnboundOrNumberlessReceiptsAreToldInWords) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    ui.allowAll();
    receipts(7, {{"F_1.xml", psCustomsReceipt("1234", "PS11111111_1234_0000_1_9.xml")}});
    firstReceipt("12345678_1", 1);
    (*rowsOf<tqFnsRow>(lists.qAr[lists.qAr.records()].PQFNS))[2].SZRNKO = "";
    // A receipt that can't be bound doesn't fail the run: move still returns 0, makes no entry and
    // tells the operator. The boxes come in the order in which the receipts were queued.
    ASSERT_EQ(move(), 0);
    EXPECT_TRUE(lists.qKVT.empty());
    ASSERT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].caption, "Квитанция ПС не привязана");
    EXPECT_NE(ui.boxes()[0].text.find("Нет привязки к отправленной записи!"), std::string::npos);
    EXPECT_NE(ui.boxes()[0].text.find("||Подробности: Line:12578"), std::string::npos);
    EXPECT_EQ(ui.boxes()[1].caption, "Номер банка в квитанции ПС пуст");
    EXPECT_NE(ui.boxes()[1].text.find("UVPSKR_1234_0000_20240130_001.TXT"), std::string::npos);
    EXPECT_NE(ui.boxes()[1].text.find("||Подробности: Fill_pqKVT_PS: RNKO = \"\""),
              std::string::npos);
}

// The first receipt alone waits for the second; with customs' receipt in the same run the two
// meet in one entry, done when both accept and in error when customs refuses; the tax
// service's entry of the passport takes the customs entry's first receipt.
TEST_F(PsBinding, FirstAndSecondReceiptsMeetInOneEntry) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const int32_t alone = sent("11111111_1", "1234", "20240130", "20240130090000", "");
    const int32_t both = sent("12345678_1", "1234", "20240130", "20240130090000", "");
    const int32_t refused = sent("87654321_1", "1234", "20240130", "20240130090000", "");
    // The journal has no first receipt for these three reports, so what lets the customs receipts
    // below bind is the first receipts queued in the same run.
    firstReceipt("11111111_1", 2);
    firstReceipt("12345678_1", 2);
    firstReceipt("87654321_1", 2);
    receipts(7, {{"F_1.xml", psCustomsReceipt("1234", "PS12345678_1234_0000_1_9.xml")},
                 {"E_2.xml", psCustomsReceipt("1234", "PS87654321_1234_0000_1_9.xml")}});
    // The tax service refuses the passport that customs accepted, so one sent report gets two
    // entries with opposite second results.
    receipts(15, {{"K1.xml", psTaxReceipt("PS12345678_1234_0000_1_9.xml", true)}});
    ASSERT_EQ(move(), 0);
    const QKVT* a = entryOf(alone, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->LSTATUS, 2);
    EXPECT_EQ(a->SZSTATUS.str(), "Ожидает 2 квиток");
    EXPECT_EQ(a->SZDTMR.str(), "20240130120000");
    EXPECT_EQ(a->SZKVT4.str(), "UV.ARJ");
    EXPECT_EQ(a->SZORIGINBUFF1.str(), "notice");
    const QKVT* b = entryOf(both, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FOK1, 1);
    EXPECT_EQ(b->FOK2, 1);
    EXPECT_EQ(b->SZSTATUS.str(), "Выполнен");
    EXPECT_EQ(b->SZFILE2.str(), "F_1.xml");
    const QKVT* r = entryOf(refused, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->LSTATUS, 3);
    // The status is 3 as for a refusal after a journalled first receipt, but the words differ:
    // "Ошибки!" when both receipts meet in one run, "Не принят" when the first came earlier.
    EXPECT_EQ(r->SZSTATUS.str(), "Ошибки!");
    const QKVT* t = entryOf(both, 2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->SZDESCR.str(), "ФНС - ПС");
    EXPECT_EQ(t->FOK2, -1);
    EXPECT_EQ(t->FOK1, 1);
    EXPECT_EQ(t->SZFILE1.str(), "UVPSKR_1234_0000_20240130_001.TXT");
    // The first receipt's result and file name are carried over from the customs entry, yet
    // FEXISTKVT1 stays 0 here.
    EXPECT_EQ(t->FEXISTKVT1, 0);
}

} // namespace
} // namespace tq
