/*
 * Checks how cEXD deals archive entries (QAR) and stored receipts (QKVT) out to its handlers, and
 * what it returns and logs when a handler is absent. Two fakes stand in for real handlers: one
 * notes the arguments it receives, the other answers with a fixed path. The ArchiveEntries fixture
 * opens the journal and adds two forms, whose new IDs the entries refer to. Tests that need a
 * handler install it on exd before the call and then compare the fake's notes, the queues and the
 * log. The last two tests cover the record layouts and the 407-П request stored as numbered lines.
 */
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_finmon.h"
#include "exchange/core/exd_handler_349p.h"
#include "exchange/core/exd_handler_divbk.h"
#include "exchange/core/exd_journal.h"
#include "journal_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tq::test {
namespace {

// A currency-control handler that records what it is handed.
struct FakeDivbk : ExdHandlerDIVBK {
    std::vector<std::pair<std::string, int32_t>> moved; // entry name, receipt number
    std::vector<std::pair<std::size_t, int32_t>> runs;  // position, first value
    int mMove_qAr_qKVT_DIVBK(const QAR& e, Queue<QKVT>& q, int32_t n) override {
        // The name is cut at its first blank; without a blank, find gives npos and substr keeps
        // the whole name.
        moved.emplace_back(std::string(e.NAME.view().substr(0, e.NAME.view().find(' '))), n);
        QKVT k;
        k.LTYPE = 25;
        k.SZDESCR = "DIVBK";
        // One record goes in per call, so the queue's size counts the moves as well.
        q.add(k);
        return 0;
    }
    int mRunOver_Curr_qKVT_FromList(Queue<QKVT>&, std::size_t pos, int32_t v1, int32_t,
                                    int32_t) override {
        runs.emplace_back(pos, v1);
        return 0;
    }
};

// Overrides a single service, so a call to another one falls through to the base handler's answer.
struct FakeRfm : ExdHandler349P {
    int mGetArhPath(std::string_view base, int32_t, std::string_view name,
                    std::string& out) override {
        out = std::string(base) + "2024\\01\\02\\" + std::string(name) + "\\";
        return 0;
    }
};

// Counts log lines, not occurrences: a line that holds the text twice still adds one.
int logged(cEXD& exd, const std::string& text) {
    int n = 0;
    for (const tqLog& l : exd.logLines())
        n += l.SZSTR.str().find(text) != std::string::npos;
    return n;
}

struct ArchiveEntries : JournalFixture {
    int32_t divbk = 0, other = 0;
    void SetUp() override {
        JournalFixture::SetUp();
        // The journal has to be open before forms can be added, and 1 is the success value here.
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        ZN_EXDList f;
        f.szCode = "DIVBK";
        divbk = exd->journal().addWithNewId(jfList, &f);
        f.szCode = "ZIVBK";
        other = exd->journal().addWithNewId(jfList, &f);
    }
    // The tied number is text in the entry, while the handler receives it as an integer.
    static QAR entry(const char* name, int32_t type, int32_t list, const char* tied) {
        QAR e;
        e.NAME = name;
        e.LTYPE = type;
        e.ID_LIST = list;
        e.SZTIED = tied;
        return e;
    }
};

TEST_F(ArchiveEntries, CurrencyControlMoveGoesByFormAndReceiptNumber) {
    Queue<QAR> qAr;
    // "first" and "second" alone meet the conditions: type 25, a form with code DIVBK, tied number
    // 1 or 2. The other four fail on one point each: no form, another form, number 3, type 6.
    qAr.add(entry("nolist", 25, 0, "1"));
    qAr.add(entry("otherform", 25, other, "1"));
    qAr.add(entry("tied3", 25, divbk, "3"));
    qAr.add(entry("first", 25, divbk, "1"));
    qAr.add(entry("tax", 6, divbk, "1"));
    qAr.add(entry("second", 25, divbk, "2"));
    Queue<QKVT> qKVT;

    // No handler registered: logged, nothing moved, the entries stay where they are.
    EXPECT_EQ(exd->mMove_qAr_qKVT_FromList(qAr, qKVT), EXD_NOT_AVAILABLE);
    EXPECT_EQ(qKVT.records(), 0u);
    EXPECT_EQ(qAr.records(), 6u);
    // One line for each of the two entries that got as far as needing the handler.
    EXPECT_EQ(logged(*exd, "обработчик DIVBK не подключен"), 2);

    auto* h = installHandler<FakeDivbk>(*exd, "divbk");
    // The first run has already logged lines with this name, so the later check compares against
    // this count.
    const int before = logged(*exd, "mMove_qAr_qKVT_FromList");
    EXPECT_EQ(exd->mMove_qAr_qKVT_FromList(qAr, qKVT), 0);
    EXPECT_EQ(h->moved,
              (std::vector<std::pair<std::string, int32_t>>{{"first", 1}, {"second", 2}}));
    EXPECT_EQ(qKVT.records(), 2u);
    // The entries stayed in the queue after the first run, so each of the two runs logs this line
    // once.
    EXPECT_EQ(logged(*exd, "!! mMove_qAr_qKVT_FromList pqAR.ID_List = 0, пропускаем, ошибка"), 2);
    EXPECT_EQ(logged(*exd, "mMove_qAr_qKVT_FromList DIVBK - нераспознан TIED = 3"), 2);
    // The entry of another form: neither a receipt nor a log line.
    EXPECT_EQ(logged(*exd, "mMove_qAr_qKVT_FromList"), before + 2);
    EXPECT_EQ(logged(*exd, "otherform"), 0);
}

TEST_F(ArchiveEntries, CurrencyControlRunOverAndOtherForms) {
    auto* h = installHandler<FakeDivbk>(*exd, "divbk");
    Queue<QKVT> q;
    // Positions 1 and 4 match on both type and code. Position 2 has the wrong type and is passed
    // over without a box; position 3 has an unknown code and raises one.
    for (auto [type, descr] : {std::pair{25, "DIVBK"}, std::pair{1, "DIVBK"},
                               std::pair{25, "ZIVBK"}, std::pair{25, "DIVBK"}}) {
        QKVT k;
        k.LTYPE = type;
        k.SZDESCR = descr;
        q.add(k);
    }
    ui.on("Ошибка приема квитанций", "ZIVBK не обрабатывается (mRunOver_qKVT_FromList)", BtnOk, 1);
    // The result is 0 even though one receipt was refused with a message.
    EXPECT_EQ(exd->mRunOver_qKVT_FromList(q, 7, 8, 9), 0);
    // Queue positions count from 1, and the first of the three values arrives unchanged.
    EXPECT_EQ(h->runs, (std::vector<std::pair<std::size_t, int32_t>>{{1, 7}, {4, 7}}));
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_F(ArchiveEntries, ReleaseFreesBlocksAndEmptiesTheList) {
    Queue<QKVT> q;
    q.add(QKVT{}); // no blocks
    QKVT k;
    // The test does not release these blocks itself; that is left to mFree_qKVT.
    k.GBUFF1.PTR = exd->PCIO->mHeapAlloc(100);
    k.GBUFF1.SIZE = 100;
    k.LBINPTR = exd->PCIO->mHeapAlloc(10);
    q.add(k);
    EXPECT_EQ(exd->mFree_qKVT(q), 0);
    EXPECT_TRUE(q.empty());
    // Releasing an already empty list is also a success.
    EXPECT_EQ(exd->mFree_qKVT(q), 0);
}

TEST_F(ArchiveEntries, ForwardingReachesRegisteredHandlersOnly) {
    std::string out;
    QAR e;
    Queue<QAR> qAr;
    Queue<QKVT> qKVT;
    EXPECT_EQ(exd->mRFM349_GetArhPath("base\\", 1, "f.xml", out), EXD_NOT_AVAILABLE);
    EXPECT_EQ(exd->mScanKVT_ARJ_onType_PS_UVXML(e, qAr), EXD_NOT_AVAILABLE);
    EXPECT_EQ(exd->mScanKVT_ARJ_onType_DIVBK_Uv(e, qAr), EXD_NOT_AVAILABLE);
    EXPECT_EQ(exd->mMove_qAr_qKVT_FSFM349(qAr, qKVT), EXD_NOT_AVAILABLE);
    EXPECT_TRUE(qAr.empty());
    // One log line for each of the four refused calls.
    EXPECT_EQ(logged(*exd, "не подключен"), 4);

    installHandler<FakeRfm>(*exd, "349p");
    EXPECT_EQ(exd->mRFM349_GetArhPath("base\\", 1, "f.xml", out), 0);
    EXPECT_EQ(out, "base\\2024\\01\\02\\f.xml\\");
    // A registered handler that does not offer a service still says so.
    EXPECT_EQ(exd->mScanKVT_ARJ_onType_FSFM349(e, qAr), EXD_NOT_AVAILABLE);
}

TEST_F(ArchiveEntries, EntryLayoutsKeepLongTextsOnTheHeapAndCutAtTheirSize) {
    const RecordDesc& d = descriptor<QKVT>();
    ASSERT_GT(d.indexOf("SZBUFF1"), 0);
    // indexOf counts from 1, with a result above 0 meaning found, while flat counts from 0.
    EXPECT_EQ(d.flat[d.indexOf("SZBUFF1") - 1].f->size, 120000u);
    QKVT k;
    EXPECT_TRUE(d.set(&k, "SZBUFF1", std::string(130000, 'x')));
    // A text of 130000 characters is cut to one less than the declared 120000, and set still
    // reports success.
    EXPECT_EQ(k.SZBUFF1.size(), 119999u);
    EXPECT_EQ(d.get(&k, "SZBUFF1").size(), 119999u);
    k.SZOKUD = "0409101";
    EXPECT_EQ(d.get(&k, "SZOKUD"), "0409101");
    // The list columns come in the layout's order.
    EXPECT_EQ(d.indexOf("ID_SENT"), 1);
    EXPECT_EQ(d.indexOf("SZDESCR"), 2);
    const RecordDesc& a = descriptor<QAR>();
    EXPECT_LT(a.indexOf("LTYPE"), a.indexOf("GKVT_XML"));
    EXPECT_GT(a.indexOf("GUV_XML"), 0);
}

TEST_F(ArchiveEntries, RequestOf407pStoredAsNumberedLines) {
    int32_t sent = exd->journal().mAdd_EXDSent_Short(divbk, 0, 0, "", "", "", "", "");
    ASSERT_GT(sent, 0);
    G407P_DI r;
    r.SZDIFM = "ДИ ФМ";
    r.NOMZAPR = "17";
    r.GFIOOTVSOTRUDN.FAM = "Иванов";
    r.GFIOOTVSOTRUDN.IMA = "Иван";
    r.GFIOOTVSOTRUDN.OTCH = "Иванович";
    ASSERT_GT(exd->mSaveKVT_407P_DI(sent, r, "zapr.xml"), 0);
    std::string text, name;
    exd->journal().mGetKVTFileFromDB_Short(sent, 14, text, name);
    EXPECT_EQ(name, "zapr.xml");
    const std::string head = "01ДИ ФМ\r\n02\r\n03\r\n0417\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("\r\n17\r\n20\r\n21Иванов Иван Иванович\r\n22\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 5), "230\r\n");

    // 70 attachments announced: the 64 the request holds, every line stored whole.
    int32_t sent2 = exd->journal().mAdd_EXDSent_Short(divbk, 0, 0, "", "", "", "", "");
    r.LINCCOUNT = 70;
    for (tq407pInc& a : r.GINC)
        a.IMFILEVLOJ = std::string(120, 'f');
    r.GINC[63].IMFILEVLOJ = "last.pdf";
    ASSERT_GT(exd->mSaveKVT_407P_DI(sent2, r, "zapr2.xml"), 0);
    exd->journal().mGetKVTFileFromDB_Short(sent2, 14, text, name);
    // The names alone take 63 * 120 + 8 = 7568 characters, so a text cut near 4000 would fail
    // here.
    EXPECT_GT(text.size(), 3999u);
    std::size_t blocks = 0;
    // The leading line break ties the match to the start of a line; the names consist of "f" or
    // "last.pdf" and cannot add a false hit.
    for (std::size_t at = text.find("\r\n24"); at != std::string::npos;
         at = text.find("\r\n24", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 64u);
    EXPECT_NE(text.find("\r\n25last.pdf\r\n"), std::string::npos);
}

} // namespace
} // namespace tq::test
