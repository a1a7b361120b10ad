#include "platform/isam/isam_file.h"

#include "isam_records.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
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

TEST_F(IsamFileTest, TextKeysMatchWhereOnlyCaseOrTrailingBlanksDiffer) {
    // Values that agree byte for byte up to a point and differ after it in case only, or in
    // trailing blanks only, are one key value; anything else is another.
    struct Case {
        const char* stored;
        const char* probe;
        bool found;
    } cases[] = {
        {"Банк", "БАНК", true},
        {"БаНк", "Банк", true},
        {"банк   ", "БАНК", true},
        {"Банк", "банк  ", true},
        {"Банк России", "БАНК россии", true},
        {"Банки", "Банк", false},
        {"Банк", "Банки", false},
        {"abc", "abd", false},
        {"Ёж", "ёЖ", true},
        {"Еж", "Ёж", false},
    };
    int id = 0;
    for (const Case& c : cases) {
        f.close();
        ASSERT_EQ(f.create(path), Ok);
        ASSERT_EQ(f.add(&(const Doc&)doc(++id, 1, c.stored)), Ok);
        Doc probe;
        probe.NAME = c.probe;
        probe.DAY = "20240101";
        EXPECT_EQ(f.get(3, &probe), c.found ? Ok : RecordNotFound) << c.stored << " / " << c.probe;
    }
    // Where a common prefix is followed by letters of different case, the letters decide.
    f.close();
    ASSERT_EQ(f.create(path), Ok);
    const char* names[] = {"банкb", "БАНКa", "Банк", "БАНКC"};
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(f.add(&(const Doc&)doc(i + 1, 1, names[i])), Ok);
    EXPECT_EQ(walk(3, true), (std::vector<int32_t>{3, 2, 1, 4}));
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
        if (c.expectRc == Ok) {
            EXPECT_EQ(out.ID, c.expectId) << c.at;
        }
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
    EXPECT_EQ(f.errorText(), "Запись с таким ключом уже есть (Creates Duplicate Key)");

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

TEST_F(IsamFileTest, AWalkOverSomeFieldsReadsTheSameRecordsAndOnlyThoseFields) {
    for (int i = 1; i <= 40; ++i) {
        f.setMemo("text " + std::to_string(i));
        ASSERT_EQ(f.add(&(const Doc&)doc(i, i % 3, i % 2 ? "odd" : "even")), Ok);
    }
    f.setMemo("");
    // The same walk whole and over some fields, each started at group 1 and let go half-way.
    struct Seen {
        int32_t id, grp, check;
        std::string name, day, memo, inPlace; // memo() and memoView()
        bool operator==(const Seen&) const = default;
    };
    auto walk = [&](int columns) {
        std::vector<Seen> seen;
        Doc d;
        d.GRP = 1;
        EXPECT_EQ(columns ? f.set(2, &d, columns) : f.set(2, &d), Ok);
        Doc r;
        r.DAY = "unread";
        r.CHECK = -1;
        while (f.next(&r) == Ok) {
            seen.push_back({r.ID, r.GRP, r.CHECK, r.NAME.str(), r.DAY.str(), f.memo(),
                            std::string(f.memoView())});
            if (seen.size() == 10)
                f.release(); // the walk is taken up again from its last record
        }
        EXPECT_EQ(f.errorCode(), RecordNotAvailable);
        // Past the last record no view of the database's buffers is handed out.
        EXPECT_EQ(f.memoView(), f.memo());
        return seen;
    };
    const std::vector<Seen> whole = walk(0);
    ASSERT_EQ(whole.size(), 27u); // groups 1 and 2 (0 stays out of the key)
    EXPECT_EQ(whole[0].inPlace, whole[0].memo);

    const std::string_view nameOnly[] = {"name"};
    const int names = f.columns(nameOnly, false);
    ASSERT_GT(names, 0);
    const std::string_view nameAndDay[] = {"NAME", "DAY", "NAME"};
    const int withMemo = f.columns(nameAndDay, true);
    ASSERT_GT(withMemo, 0);
    EXPECT_NE(withMemo, names);
    const int inPlace = f.columns(nameAndDay, IsamFile::MemoRead::InPlace);
    ASSERT_GT(inPlace, 0);
    EXPECT_NE(inPlace, withMemo);
    EXPECT_EQ(f.columns(nameOnly, false), names); // the same set, named again
    // A label that names no field, and every field with the memos: the whole record.
    const std::string_view unknown[] = {"NAME", "NOSUCH"};
    EXPECT_EQ(f.columns(unknown, false), 0);
    const std::string_view all[] = {"ID", "GRP", "NAME", "DAY", "CHECK"};
    EXPECT_EQ(f.columns(all, true), 0);

    std::vector<Seen> expect = whole;
    for (Seen& s : expect) {
        s.id = 0; // not asked for: the caller's record keeps its own values
        s.check = -1;
        s.day = "unread";
        s.memo.clear();
        s.inPlace.clear();
    }
    // The first record is read into a record still holding the caller's values.
    EXPECT_EQ(walk(names), expect);
    for (std::size_t i = 0; i < expect.size(); ++i) {
        expect[i].day = whole[i].day;
        expect[i].memo = expect[i].inPlace = whole[i].memo;
    }
    EXPECT_EQ(walk(withMemo), expect);
    // Memos read in place: memoView() gives each record's, memo() none.
    for (Seen& s : expect)
        s.memo.clear();
    EXPECT_EQ(walk(inPlace), expect);

    // A record read in part is never written back over the whole one.
    Doc d;
    d.GRP = 2;
    ASSERT_EQ(f.set(2, &d, names), Ok);
    ASSERT_EQ(f.next(&d), Ok);
    EXPECT_EQ(f.put(&d), RecordNotAvailable);
    Doc back;
    back.ID = 2;
    ASSERT_EQ(f.get(1, &back), Ok);
    EXPECT_EQ(back.CHECK, 14);
    EXPECT_EQ(f.memo(), "text 2");
    back.CHECK = 15;
    EXPECT_EQ(f.put(&back), Ok);
    // A set closed and opened again keeps its number.
    f.close();
    ASSERT_EQ(f.open(path), Ok);
    EXPECT_EQ(walk(names).size(), 27u);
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

// The names of the triggers of a data file, read with SQLite alone.
std::set<std::string> triggersOf(const std::string& path) {
    std::set<std::string> names;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='trigger'", -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                names.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return names;
}

void removeId(IsamFile& f, int32_t id) {
    Doc d;
    d.ID = id;
    ASSERT_EQ(f.get(1, &d), Ok) << id;
    ASSERT_EQ(f.remove(), Ok) << id;
}

void moveId(IsamFile& f, int32_t from, int32_t to) {
    Doc d;
    d.ID = from;
    ASSERT_EQ(f.get(1, &d), Ok) << from;
    d.ID = to;
    ASSERT_EQ(f.put(&d), Ok) << from << " -> " << to;
}

// Two handles are two connections to the file, as two processes have: what one writes the
// other's mark shows at once, and the mark survives closing and opening.
TEST(IsamHighWater, AnIdentifierThatLeftTheFileIsRememberedByEveryHandle) {
    for (const char* owner : {"", "owner-1"}) {
        SCOPED_TRACE(*owner ? "encrypted" : "plain");
        test::TempDir dir;
        std::string path = (dir / "docs.sqlite").string();
        IsamFile a(test::docTable()), b(test::docTable());
        ASSERT_EQ(a.create(path, owner), Ok);
        ASSERT_EQ(b.open(path, owner), Ok);
        EXPECT_EQ(a.highWater(), 0);
        for (int32_t id : {1, 2, 3})
            ASSERT_EQ(a.add(&(const Doc&)doc(id, 1, "x")), Ok);
        EXPECT_EQ(b.highWater(), 3);

        removeId(b, 3); // the highest one leaves
        EXPECT_EQ(a.highWater(), 3);
        removeId(a, 1); // a lower one leaves: nothing to remember
        EXPECT_EQ(b.highWater(), 3);
        moveId(a, 2, 10); // up: the new identifier is in the file
        EXPECT_EQ(b.highWater(), 10);
        moveId(b, 10, 5); // down: 10 left the file
        EXPECT_EQ(a.highWater(), 10);
        moveId(a, 5, 5); // a change of other fields only
        EXPECT_EQ(a.highWater(), 10);

        // A delete rolled back leaves nothing behind.
        ASSERT_EQ(a.add(&(const Doc&)doc(20, 1, "x")), Ok);
        ASSERT_EQ(a.begin(), Ok);
        removeId(a, 20);
        removeId(a, 5);
        a.rollback();
        EXPECT_EQ(b.highWater(), 20);
        ASSERT_EQ(b.begin(), Ok);
        removeId(b, 20);
        ASSERT_EQ(b.commit(), Ok);
        EXPECT_EQ(a.highWater(), 20);

        a.close();
        b.close();
        IsamFile c(test::docTable());
        ASSERT_EQ(c.open(path, owner), Ok);
        EXPECT_EQ(c.highWater(), 20);
        EXPECT_EQ(c.records(), 1);
        EXPECT_EQ(triggersOf(path).empty(), *owner != 0); // an encrypted file hides even those
    }
}

// Files made before kept the mark with a trigger on every add and every change. They open and
// keep working; they change over to the present triggers at the first open that can write.
TEST(IsamHighWater, FilesWithTheEarlierTriggersChangeOverAndKeepTheirMark) {
    test::TempDir dir;
    std::string path = (dir / "docs.sqlite").string();
    {
        IsamFile f(test::docTable());
        ASSERT_EQ(f.create(path), Ok);
        for (int32_t id : {1, 2, 3, 4})
            ASSERT_EQ(f.add(&(const Doc&)doc(id, 1, "x")), Ok);
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // The earlier triggers, as those files have them; the mark they kept is 7 (records 5 to 7
    // were added and deleted then).
    ASSERT_EQ(sqlite3_exec(
                  raw,
                  "DROP TRIGGER hiwater_gone; DROP TRIGGER hiwater_moved;"
                  "UPDATE tq_meta SET v=7 WHERE k='hiwater';"
                  "CREATE TRIGGER hiwater AFTER INSERT ON rec WHEN NEW.\"ID\" > (SELECT v FROM "
                  "tq_meta WHERE k='hiwater') BEGIN UPDATE tq_meta SET v=NEW.\"ID\" WHERE "
                  "k='hiwater'; END;"
                  "CREATE TRIGGER hiwater_u AFTER UPDATE ON rec WHEN NEW.\"ID\" > (SELECT v FROM "
                  "tq_meta WHERE k='hiwater') BEGIN UPDATE tq_meta SET v=NEW.\"ID\" WHERE "
                  "k='hiwater'; END;",
                  nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(raw);
    const std::set<std::string> earlier{"hiwater", "hiwater_u"},
        present{"hiwater_gone", "hiwater_moved"};
    {
        // Another process is writing: the file opens at once as it is, and its old triggers
        // keep the mark.
        ASSERT_EQ(sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        IsamFile f(test::docTable());
        ASSERT_EQ(f.open(path), Ok);
        ASSERT_EQ(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(triggersOf(path), earlier);
        EXPECT_EQ(f.highWater(), 7);
        ASSERT_EQ(f.add(&(const Doc&)doc(9, 1, "x")), Ok);
        removeId(f, 9);
        EXPECT_EQ(f.highWater(), 9);
    }
    sqlite3_close(raw);
    {
        IsamFile f(test::docTable());
        ASSERT_EQ(f.open(path), Ok);
        EXPECT_EQ(triggersOf(path), present);
        EXPECT_EQ(f.highWater(), 9);
        ASSERT_EQ(f.add(&(const Doc&)doc(12, 1, "x")), Ok);
        removeId(f, 12);
        removeId(f, 4);
        EXPECT_EQ(f.highWater(), 12);
        EXPECT_EQ(f.records(), 3);
    }
    IsamFile again(test::docTable());
    ASSERT_EQ(again.open(path), Ok);
    EXPECT_EQ(again.highWater(), 12);
}

} // namespace
