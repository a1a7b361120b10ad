// Receipt status of an entry, the receipt operations, and a new second receipt made the main
// one with the old one kept under an archive type.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_pair.h"
#include "journal_fixture.h"

using namespace tq;
using tq::test::JournalFixture;

namespace {

// The first receipt may be missing: (0, 1) gets the same status 1 as (1, 1), and the text alone
// tells them apart. (0, -1) is a plain refusal, while -1 beside a 1 on either side, or no result
// at all, counts as an error.
TEST(KvtStatus, TheTwoResultsGiveTheStatus) {
    struct {
        int fok1, fok2, status;
        const char* text;
        int style5, style1;
    } cases[] = {{1, 1, 1, "Выполнен", 1, 1},       {1, 0, 2, "Ожидает 2 квиток", 1, 2},
                 {0, 1, 1, "Нет отбойки ТУ", 1, 1}, {0, -1, 3, "Не принят", 1, 3},
                 {-1, 1, 3, "Ошибки!", 3, 3},       {1, -1, 3, "Ошибки!", 3, 3},
                 {0, 0, 3, "Ошибки!", 3, 3}};
    for (const auto& c : cases) {
        cEXD::KvtStatus s = cEXD::mFill_SentStatus(c.fok1, c.fok2);
        EXPECT_EQ(s.LSTATUS, c.status) << c.fok1 << "," << c.fok2;
        EXPECT_EQ(s.SZSTATUS, c.text) << c.fok1 << "," << c.fok2;
        // The array counts from 0, so style5 sits at index 4. Index 5 must match it, just as index
        // 7 must match index 0.
        EXPECT_EQ(s.styles[4], c.style5);
        EXPECT_EQ(s.styles[5], c.style5);
        EXPECT_EQ(s.styles[0], c.style1);
        EXPECT_EQ(s.styles[7], c.style1);
    }
}

// The order of the two results matters. A first result of -1 settles the pair whatever the second
// is, and a final status, 2 or -2, needs a first result of 1. The out-of-range value 2 leaves the
// pair pending beside a 1, but (0, 2) still counts as an answer alone.
TEST(KvtStatus, TheTwoReceiptsDecideTheSentRecord) {
    using P = ExdReceiptPair;
    struct {
        int fok1, fok2;
        P pair;
        int status;
    } cases[] = {{-1, 0, P::NoticeRefused, -1}, {-1, 1, P::NoticeRefused, -1},
                 {-1, -1, P::NoticeRefused, -1}, {1, 1, P::Accepted, 2},
                 {1, -1, P::Rejected, -2},       {1, 0, P::NoticeOnly, 0},
                 {0, 1, P::AnswerAlone, 0},      {0, -1, P::AnswerAlone, 0},
                 {0, 2, P::AnswerAlone, 0},      {0, 0, P::Pending, 0},
                 {1, 2, P::Pending, 0},          {2, 1, P::Pending, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(exdReceiptPair(c.fok1, c.fok2), c.pair) << c.fok1 << "," << c.fok2;
        EXPECT_EQ(exdSentStatus(exdReceiptPair(c.fok1, c.fok2)), c.status)
            << c.fok1 << "," << c.fok2;
    }
}

struct SecondReceipt : JournalFixture {
    int32_t sent = 0;
    void SetUp() override {
        JournalFixture::SetUp();
        sent = exd->journal().mAdd_EXDSent_Short(1, 5, 0, "", "20240105101010", "20240101", "1234",
                                                 "0409101");
        ASSERT_GT(sent, 0);
        // The record starts at status 2 with both receipt file names filled in, so the tests can
        // see which fields a new second receipt replaces.
        exd->journal().mUpdate_EXDSent(sent, "20240106", 2, "текст", "принят", "зарег", "old2.xml",
                                       "k1.xml", "20240107");
    }
    // Just the result differs between calls; text, file name and date stay the same. The sent
    // record is not named here, as run() passes it in a queue.
    tqSecondReceipt entry(int fok2) {
        tqSecondReceipt e;
        e.LTYPE = 1;
        e.FOK2 = fok2;
        e.SZRESULTAT2 = "не принят";
        e.SZFILE2 = "new2.xml";
        e.SZDTMG = "20240110120000";
        e.SZBUFF2 = "<новая ИЭС2/>";
        return e;
    }
    // Both queues are read anew for each call, because the call before may have changed the
    // record's status and the types of its receipts.
    int run(const tqSecondReceipt& e) {
        Queue<ZN_EXDSent> s;
        exd->journal().mFill_qSent_ByID(sent, s);
        Queue<tqKvtText> k;
        exd->journal().mFill_qKVT_BySent(sent, k);
        return exd->mZN_EXDKVT_Update_lTypeKVT(e, s, k);
    }
    std::vector<int32_t> types() {
        Queue<tqKvtText> k;
        exd->journal().mFill_qKVT_BySent(sent, k);
        std::vector<int32_t> t;
        for (const auto& r : k)
            t.push_back(r.lTypeKVT);
        // Sorted so that the comparisons do not depend on the order in which the journal returns
        // receipts.
        std::sort(t.begin(), t.end());
        return t;
    }
};

TEST_F(SecondReceipt, TheNewOneBecomesMainAndTheOldOneIsArchived) {
    exd->journal().mSaveKVTFileInDB_Short(sent, 1, "первая", "k1.xml");
    // With just the first receipt stored there is nothing to archive: the update is refused with a
    // message and returns 0.
    ui.on("Состояние квитанции не обновлено", "records(pqZN_EXDKVT) = 1", BtnOk);
    EXPECT_EQ(run(entry(-1)), 0);
    exd->journal().mSaveKVTFileInDB_Short(sent, 2, "вторая", "old2.xml");
    EXPECT_EQ(run(entry(-1)), 1);
    // The old second receipt moves from type 2 to 201 and the new one takes type 2. The next
    // replacement takes 202, so no archived receipt is overwritten.
    EXPECT_EQ(types(), (std::vector<int32_t>{1, 2, 201}));
    ZN_EXDSent s;
    ASSERT_EQ(exd->journal().mGet_EXDSent_ByID(s, sent), 0);
    EXPECT_EQ(s.lStatus, -2);
    EXPECT_EQ(s.szKVT2_FN, "new2.xml");
    // The entry says nothing of this field, and its old value survives the update.
    EXPECT_EQ(s.szTIED1, "зарег");
    std::string text, file;
    exd->journal().mGetKVTFileFromDB_Short(sent, 2, text, file);
    EXPECT_EQ(text, "<новая ИЭС2/>");
    EXPECT_EQ(run(entry(1)), 1);
    EXPECT_EQ(types(), (std::vector<int32_t>{1, 2, 201, 202}));
    // A second result of 0 would bring the record to status 0, so the change is refused and 0
    // comes back.
    ui.on("Состояние квитанции не обновлено", "New Status = 0", BtnOk);
    EXPECT_EQ(run(entry(0)), 0);
}

TEST_F(SecondReceipt, ASentRecordGoesOnlyWithItsReceipts) {
    int32_t k1 = exd->journal().mSaveKVTFileInDB_Short(sent, 1, "первая", "k1.xml");
    exd->journal().mSaveKVTFileInDB_Short(sent, 2, "вторая", "k2.xml");
    // Changing the type keeps the receipt's ID, so k1 still names it in the deletes below. These
    // calls return 1 when they found the record and 0 when it was already gone.
    EXPECT_EQ(exd->journal().mSetKVTType(k1, 7), 1);
    EXPECT_EQ(types(), (std::vector<int32_t>{2, 7}));
    EXPECT_EQ(exd->journal().mDeleteKVT(k1), 1);
    EXPECT_EQ(exd->journal().mDeleteKVT(k1), 0);
    // The receipt of type 2 is still attached at this point and goes together with the sent
    // record.
    EXPECT_EQ(exd->journal().mDeleteSentWithKVT(sent), 1);
    EXPECT_TRUE(types().empty());
    ZN_EXDSent s;
    ui.allowAll();
    EXPECT_NE(exd->journal().mGet_EXDSent_ByID(s, sent), 0);
    EXPECT_EQ(exd->journal().mDeleteSentWithKVT(sent), 0);
}

} // namespace
