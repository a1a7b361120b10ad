#include "platform/isam/isam_file.h"

#include "isam_records.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tq;
using namespace tq::isam;
using tq::test::Doc;

namespace {

Doc doc(int32_t id, int32_t grp, const char* name, const char* day = "20240101") {
    Doc d;
    d.ID = id;
    d.GRP = grp;
    d.NAME = name;
    d.DAY = day;
    d.CHECK = id * 7;
    return d;
}

struct IsamFileTest : ::testing::Test {
    test::TempDir dir;
    std::string path = (dir / "docs.sqlite").string();
    IsamFile f{test::docTable()};

    void SetUp() override { ASSERT_EQ(f.create(path), Ok); }

    std::vector<int32_t> walk(int key, bool forward) {
        std::vector<int32_t> ids;
        Doc d;
        forward ? f.setStart(key) : f.setEnd(key);
        while ((forward ? f.next(&d) : f.previous(&d)) == Ok)
            ids.push_back(d.ID);
        EXPECT_EQ(f.errorCode(), RecordNotAvailable);
        return ids;
    }
};

TEST_F(IsamFileTest, TextKeysIgnoreCaseForCyrillicAndKeepDuplicatesInAddOrder) {
    // "ёлка" and "ЁЛКА" are one key value; keys sort by the upper-case CP1251 bytes, so
    // Latin comes first and "Ё" (0xA8) before "Б" (0xC1).
    const char* names[] = {"ёлка", "Банк", "ЁЛКА", "bank", "БАНК", "Ёлка"};
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(f.add(&(const Doc&)doc(i + 1, 1, names[i])), Ok);
    EXPECT_EQ(walk(3, true), (std::vector<int32_t>{4, 1, 3, 6, 2, 5}));
    EXPECT_EQ(walk(3, false), (std::vector<int32_t>{5, 2, 6, 3, 1, 4}));

    Doc probe;
    probe.NAME = "бАнК";
    probe.DAY = "20240101";
    ASSERT_EQ(f.get(3, &probe), Ok);
    EXPECT_EQ(probe.ID, 2); // the first one added of the equal values
    EXPECT_STREQ(probe.NAME.c_str(), "Банк");
    Doc next;
    ASSERT_EQ(f.next(&next), Ok);
    EXPECT_EQ(next.ID, 5);
}

TEST_F(IsamFileTest, RecordsWithEmptyKeyValuesStayOutOfThatKey) {
    ASSERT_EQ(f.add(&(const Doc&)doc(1, 0, "a")), Ok);
    ASSERT_EQ(f.add(&(const Doc&)doc(2, 5, "")), Ok);
    Doc blank = doc(3, 5, "   ", "");
    ASSERT_EQ(f.add(&blank), Ok);
    ASSERT_EQ(f.add(&(const Doc&)doc(4, 0, "", "20240102")), Ok);
    EXPECT_EQ(walk(2, true), (std::vector<int32_t>{2, 3}));    // GRP 0 is not in iGrp
    EXPECT_EQ(walk(3, true), (std::vector<int32_t>{2, 4, 1})); // 3 is all blank: not in iName
    EXPECT_EQ(walk(0, true), (std::vector<int32_t>{1, 2, 3, 4}));
    Doc probe;
    probe.GRP = 0;
    EXPECT_EQ(f.get(2, &probe), RecordNotFound);
}

TEST_F(IsamFileTest, SetThenNextAndPreviousFindTheNeighboursOfAValue) {
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(f.add(&(const Doc&)doc(i * 10, 1, "x")), Ok);
    struct Case {
        int32_t at;
        bool forward;
        int expectRc;
        int32_t expectId;
    } cases[] = {
        {30, true, Ok, 30},
        {30, false, Ok, 30},
        {35, true, Ok, 40},
        {35, false, Ok, 30},
        {5, false, RecordNotAvailable, 0},
        {60, true, RecordNotAvailable, 0},
        {60, false, Ok, 50},
    };
    for (const Case& c : cases) {
        Doc v;
        v.ID = c.at;
        ASSERT_EQ(f.set(1, &v), Ok);
        Doc out;
        EXPECT_EQ(c.forward ? f.next(&out) : f.previous(&out), c.expectRc) << c.at;
        if (c.expectRc == Ok)
            EXPECT_EQ(out.ID, c.expectId) << c.at;
    }
    // A walk may turn back.
    Doc v, out;
    v.ID = 30;
    f.set(1, &v);
    f.next(&out);
    f.next(&out);
    ASSERT_EQ(out.ID, 40);
    ASSERT_EQ(f.previous(&out), Ok);
    EXPECT_EQ(out.ID, 30);
}

TEST_F(IsamFileTest, WritesAndTheirErrors) {
    ASSERT_EQ(f.add(&(const Doc&)doc(1, 1, "a")), Ok);
    EXPECT_EQ(f.add(&(const Doc&)doc(1, 2, "b")), DuplicateKey);
    EXPECT_EQ(f.errorText(), "Creates Duplicate Key");

    Doc d;
    d.ID = 1;
    ASSERT_EQ(f.get(1, &d), Ok);
    d.NAME = "changed";
    ASSERT_EQ(f.put(&d), Ok);
    Doc again;
    again.ID = 1;
    ASSERT_EQ(f.get(1, &again), Ok);
    EXPECT_STREQ(again.NAME.c_str(), "changed");
    ASSERT_EQ(f.remove(), Ok);
    EXPECT_EQ(f.records(), 0);
    EXPECT_EQ(f.remove(), RecordNotAvailable);
    // The identifier 1 is remembered after the delete.
    EXPECT_EQ(f.highWater(), 1);

    IsamFile other(test::docTable());
    EXPECT_EQ(f.open(path), FileAlreadyOpen);
    EXPECT_EQ(other.open((dir / "none.sqlite").string()), FileNotFound);
    EXPECT_EQ(other.open((dir / "no" / "none.sqlite").string()), PathNotFound);
    EXPECT_EQ(other.create((dir / "no" / "none.sqlite").string()), PathNotFound);
    IsamFile old(test::docTableV1());
    f.close();
    EXPECT_EQ(old.open(path), InvalidRecordDeclaration);
    test::writeFile(dir / "junk.sqlite", "not a data file at all, just some text of ours");
    EXPECT_EQ(other.open((dir / "junk.sqlite").string()), InvalidDataFile);
}

TEST_F(IsamFileTest, MemosAreStoredWholeAndTransactionsAreAllOrNothing) {
    std::string big = test::randomBytes(200000, 7);
    f.setMemo(big);
    ASSERT_EQ(f.add(&(const Doc&)doc(1, 1, "m")), Ok);
    f.setMemo("");
    Doc d;
    d.ID = 1;
    ASSERT_EQ(f.get(1, &d), Ok);
    EXPECT_EQ(f.memo(), big);

    ASSERT_EQ(f.begin(), Ok);
    ASSERT_EQ(f.add(&(const Doc&)doc(2, 1, "t")), Ok);
    ASSERT_EQ(f.add(&(const Doc&)doc(3, 1, "t")), Ok);
    f.rollback();
    EXPECT_EQ(f.records(), 1);
    ASSERT_EQ(f.begin(), Ok);
    ASSERT_EQ(f.add(&(const Doc&)doc(2, 1, "t")), Ok);
    ASSERT_EQ(f.commit(), Ok);
    EXPECT_EQ(f.records(), 2);
}

TEST(IsamCipher, EncryptedFilesHideTheirRecordsAndOpenOnlyWithTheirPassword) {
    test::TempDir dir;
    std::string path = (dir / "secret.sqlite").string();
    {
        IsamFile f(test::docTable());
        ASSERT_EQ(f.create(path, "owner-1"), Ok);
        // Enough records to fill many pages of the log and the file.
        ASSERT_EQ(f.begin(), Ok);
        for (int i = 1; i <= 3000; ++i) {
            f.setMemo("Квитанция МАРКЕР " + std::to_string(i));
            ASSERT_EQ(f.add(&(const Doc&)doc(i, i % 7, "МАРКЕРимя")), Ok);
        }
        ASSERT_EQ(f.commit(), Ok);
        for (int i = 3001; i <= 3100; ++i)
            ASSERT_EQ(f.add(&(const Doc&)doc(i, 1, "МАРКЕРимя")), Ok);
        // While the file is open its log holds the latest pages: they are encrypted too.
        std::string wal = test::readFile(dir / "secret.sqlite-wal");
        EXPECT_EQ(wal.find("МАРКЕР"), std::string::npos);
    }
    std::string bytes = test::readFile(path);
    EXPECT_GT(bytes.size(), 100000u);
    EXPECT_EQ(bytes.find("МАРКЕР"), std::string::npos);
    EXPECT_EQ(bytes.find("SQLite format"), std::string::npos);

    IsamFile wrong(test::docTable());
    EXPECT_EQ(wrong.open(path, "owner-2"), InvalidDataFile);
    EXPECT_EQ(wrong.open(path), InvalidDataFile);
    IsamFile right(test::docTable());
    ASSERT_EQ(right.open(path, "owner-1"), Ok);
    EXPECT_EQ(right.records(), 3100);
    Doc d;
    d.ID = 2999;
    ASSERT_EQ(right.get(1, &d), Ok);
    EXPECT_EQ(right.memo(), "Квитанция МАРКЕР 2999");
    EXPECT_EQ(d.CHECK, 2999 * 7);
}

} // namespace
