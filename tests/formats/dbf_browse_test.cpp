// The browser's file: rows from the mapped table, record operations written into the file,
// date-time columns, sorting, and tables that lie about themselves.
#include "formats/dbf_browse.h"
#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using tq::DbfBrowseFile;
using tq::DbfBrowseOptions;

// Ten records: ID C3, NAME C10 (CP866), SUM N8.2, TS T8, CNT I4; records 2, 5 and 9 deleted.
// A descriptor area with room for two more slots that stays blank after the terminator.
void writeTable(const fs::path& p, const char* count = "None", int extraSlots = 2) {
    auto r =
        tq::test::run({"/usr/bin/python3", "-c",
                       "import struct, sys\n"
                       "f = [(b'ID', b'C', 3, 0), (b'NAME', b'C', 10, 0), (b'SUM', b'N', 8, 2), "
                       "(b'TS', b'T', 8, 0), (b'CNT', b'I', 4, 0)]\n"
                       "extra = int(sys.argv[3])\n"
                       "hl = 32 + 32 * (len(f) + extra) + 1\n"
                       "rl = 1 + 3 + 10 + 8 + 8 + 4\n"
                       "count = 10 if sys.argv[2] == 'None' else int(sys.argv[2])\n"
                       "h = struct.pack('<BBBBIHH20x', 0x30, 119, 1, 2, count, hl, rl)\n"
                       "d = b''.join(struct.pack('<11sc4xBB14x', n, t, l, p) for n, t, l, p in f)\n"
                       "body = b''\n"
                       "for i in range(10):\n"
                       "    dele = b'*' if i in (1, 4, 8) else b' '\n"
                       "    name = ('\\u0418\\u043c\\u044f %d' % i).encode('cp866').ljust(10)\n"
                       "    ts = struct.pack('<ii', 2458485 + i, 3723000 if i else 0)\n"
                       "    body += dele + ('%03d' % (10 - i)).encode() + name + ('%8.2f' % (i * "
                       "1.5)).encode() + ts + struct.pack('<i', -i)\n"
                       "open(sys.argv[1], 'wb').write(h + d + b'\\r' + b'\\0' * (32 * extra) + "
                       "body + b'\\x1a')\n",
                       p.string(), count, std::to_string(extraSlots)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

TEST(DbfBrowse, ColumnsRowsAndDisplayTexts) {
    tq::test::TempDir dir;
    fs::path f = dir / "t.dbf";
    writeTable(f);
    DbfBrowseFile b;
    ASSERT_EQ(b.load(f.string(), DbfBrowseOptions{}), 0);
    EXPECT_EQ(b.title(), "DBF via CreateFileMappingA");
    EXPECT_EQ(b.fieldCount(), 6); // the T field is two columns; blank slots are none
    ASSERT_EQ(b.structure().records(), 7u);
    const char* names[] = {"Deleted", "ID", "NAME", "SUM", "TS_d", "TS_t", "CNT"};
    const char* pics[] = {"@s1", "@s3", "@s10", "@n-12.2", "@D06.", "@t04.b", "@n-11"};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(b.structure()[i + 1].NAME.view(), names[i]);
        EXPECT_EQ(b.structure()[i + 1].QFORMAT.view(), pics[i]);
    }
    EXPECT_EQ(b.queueFormat().substr(0, 36), "10L(2)M|~deleted~@s1@30L(2)M|~id~@s3");
    EXPECT_EQ(b.lastUpdated(), "02.01.2019");
    ASSERT_EQ(b.rows().size(), 10u);
    const tq::DbfRow& r1 = b.rows()[1];
    EXPECT_EQ(b.cellText(r1, 1), "*");
    EXPECT_EQ(b.cellText(r1, 3), "Имя 1     ");
    EXPECT_EQ(b.cellText(r1, 4), "1.50");
    EXPECT_EQ(b.cellText(b.rows()[0], 5), "01.01.2019"); // Julian day 2,458,485
    EXPECT_EQ(b.cellText(b.rows()[0], 6), "");           // a stored 0 time is blank
    EXPECT_EQ(b.cellText(r1, 6), "01:02:03");
    EXPECT_EQ(b.cellText(r1, 7), "-1");
}

TEST(DbfBrowse, HiddenDeletedRowsKeepTheirNumbersAndDeletesReachTheFile) {
    tq::test::TempDir dir;
    fs::path f = dir / "t.dbf";
    writeTable(f);
    DbfBrowseOptions o;
    o.deleted = 1;
    DbfBrowseFile b;
    ASSERT_EQ(b.load(f.string(), o), 0);
    ASSERT_EQ(b.rows().size(), 7u);
    std::vector<int32_t> recs;
    for (const auto& r : b.rows())
        recs.push_back(r.RecN);
    EXPECT_EQ(recs, (std::vector<int32_t>{1, 3, 4, 6, 7, 8, 10}));

    EXPECT_TRUE(b.deleteRow(0));
    EXPECT_EQ(b.rows().size(), 6u); // hidden now
    EXPECT_FALSE(b.restoreRow(0));  // row 3 is live
    // A second browser on the file shares the mapping and sees the change.
    DbfBrowseFile other;
    ASSERT_EQ(other.load(f.string(), DbfBrowseOptions{}), 0);
    EXPECT_EQ(other.title(), "DBF via OpenFileMappingA");
    EXPECT_TRUE(other.isDeleted(other.rows()[0]));
    EXPECT_TRUE(other.restoreRow(0));
    b.close();
    other.close();
    std::string bytes = tq::test::readFile(f);
    int hl = 32 + 32 * 7 + 1, rl = 34;
    EXPECT_EQ(bytes[std::size_t(hl)], ' ');
    EXPECT_EQ(bytes[std::size_t(hl + rl)], '*');
}

TEST(DbfBrowse, ReadOnlyRefusesEveryChange) {
    tq::test::TempDir dir;
    fs::path f = dir / "t.dbf";
    writeTable(f);
    std::string before = tq::test::readFile(f);
    DbfBrowseOptions o;
    o.access = 1;
    DbfBrowseFile b;
    ASSERT_EQ(b.load(f.string(), o), 0);
    EXPECT_TRUE(b.readOnly());
    EXPECT_FALSE(b.deleteRow(0));
    EXPECT_FALSE(b.restoreRow(1));
    tq::DbfRow edited = b.rows()[0];
    b.setCell(edited, 2, "XYZ");
    EXPECT_FALSE(b.saveRow(0, edited));
    b.close();
    EXPECT_EQ(tq::test::readFile(f), before);
}

TEST(DbfBrowse, EditorSavesTextNumbersAndKeepsUnchangedDateTimes) {
    tq::test::TempDir dir;
    fs::path f = dir / "t.dbf";
    writeTable(f);
    std::string before = tq::test::readFile(f);
    DbfBrowseFile b;
    ASSERT_EQ(b.load(f.string(), DbfBrowseOptions{}), 0);
    tq::DbfRow e = b.rows()[2];
    for (int c = 1; c <= 7; ++c) // the editor puts back every control's text
        b.setCell(e, c, b.cellText(e, c));
    ASSERT_TRUE(b.saveRow(2, e));
    EXPECT_EQ(tq::test::readFile(f), before) << "an unchanged record is written back byte for byte";

    b.setCell(e, 3, "Новое");
    b.setCell(e, 4, "12.5");
    b.setCell(e, 5, "15.03.2020");
    ASSERT_TRUE(b.saveRow(2, e));
    b.close();
    std::string after = tq::test::readFile(f);
    std::size_t rec = 32 + 32 * 7 + 1 + 34 * 2;
    EXPECT_EQ(after.substr(rec + 4, 10), tq::cp1251ToCp866("Новое     ")); // CP866 in the file
    EXPECT_EQ(after.substr(rec + 14, 8), "    12.5");
    EXPECT_EQ(after.substr(rec + 22, 4), std::string("\x2C\x85\x25\x00", 4)); // 2458924
}

TEST(DbfBrowse, SortingAndOriginalOrderKeepTheCurrentRecord) {
    tq::test::TempDir dir;
    fs::path f = dir / "t.dbf";
    writeTable(f);
    DbfBrowseFile b;
    ASSERT_EQ(b.load(f.string(), DbfBrowseOptions{}), 0);
    std::size_t cur = b.sortByColumn(2, 3); // ID runs 010 down to 001; record 4 is "007"
    EXPECT_EQ(b.rows()[0].RecN, 10);
    EXPECT_EQ(b.rows()[cur].RecN, 4);
    cur = b.sortByColumn(7, cur); // CNT runs 0 down to -9
    EXPECT_EQ(b.rows()[0].RecN, 10);
    EXPECT_EQ(b.rows()[cur].RecN, 4);
    cur = b.originalOrder(cur);
    EXPECT_EQ(cur, 3u);
    for (std::size_t i = 0; i < b.rows().size(); ++i)
        EXPECT_EQ(b.rows()[i].RecN, int32_t(i + 1));
}

TEST(DbfBrowse, TablesThatLieAreShownOnlyAsFarAsTheyGo) {
    tq::test::TempDir dir;
    tq::test::ScriptedUi ui;
    fs::path f = dir / "lies.dbf";
    writeTable(f, "4000000000", 0);
    DbfBrowseFile b;
    ASSERT_EQ(b.load(f.string(), DbfBrowseOptions{}), 0);
    EXPECT_EQ(b.rows().size(), 10u);

    // Cut inside the records: only whole records.
    std::string bytes = tq::test::readFile(f);
    fs::path cut = dir / "cut.dbf";
    tq::test::writeFile(cut, bytes.substr(0, 32 + 32 * 5 + 1 + 34 * 3 + 7));
    ASSERT_EQ(b.load(cut.string(), DbfBrowseOptions{}), 0);
    EXPECT_EQ(b.rows().size(), 3u);

    // Header length below the descriptors: no columns, no rows read past the end.
    std::string small = bytes;
    small[8] = 0x10;
    small[9] = 0;
    tq::test::writeFile(cut, small);
    ASSERT_EQ(b.load(cut.string(), DbfBrowseOptions{}), 0);
    EXPECT_EQ(b.fieldCount(), 0);

    // Too short to be a table, and a file that is not there.
    // Each box says in Russian what failed and keeps the system's text under "Подробности:".
    ui.on("Ошибка открытия файла DBF",
          " поврежден: в нем нет заголовка.||Подробности: File is damaged: header", tq::BtnOk, 1);
    ui.on("Ошибка открытия файла DBF", "||Подробности: Couldn't open: ", tq::BtnOk, 1);
    // An empty file cannot be mapped; the message names the reason.
    ui.on("Ошибка открытия файла DBF",
          " не открыт для просмотра.||Подробности: CreateFileMapping failed|1006: FILE INVALID",
          tq::BtnOk, 1);
    tq::test::writeFile(cut, bytes.substr(0, 20));
    EXPECT_EQ(b.load(cut.string(), DbfBrowseOptions{}), -1);
    EXPECT_EQ(b.load((dir / "none.dbf").string(), DbfBrowseOptions{}), -1);
    tq::test::writeFile(cut, "");
    EXPECT_EQ(b.load(cut.string(), DbfBrowseOptions{}), -1);
    ASSERT_EQ(ui.boxes().size(), 3u);
    // The Russian head names the file; the system's text follows it.
    const std::string absent = ui.boxes()[1].text;
    EXPECT_NE(absent.substr(0, absent.find("||")).find((dir / "none.dbf").string()),
              std::string::npos)
        << absent;
    EXPECT_NE(absent.find("||Подробности: Couldn't open: " + (dir / "none.dbf").string() +
                          "|CreatFile() error #2: FILE NOT FOUND"),
              std::string::npos)
        << absent;
}

TEST(DbfBrowse, UnknownColumnTypeIsAskedAbout) {
    tq::test::TempDir dir;
    fs::path f = dir / "t.dbf";
    writeTable(f);
    std::string bytes = tq::test::readFile(f);
    bytes[32 + 32 * 2 + 11] = 'Q'; // SUM becomes an unknown type
    tq::test::writeFile(f, bytes);
    tq::test::ScriptedUi ui;
    ui.on("Ошибка чтения таблицы DBF",
          "Поле SUM неизвестного типа: показать его как текст и читать таблицу дальше?||"
          "Подробности: Unknown type Q 81|3|SUMContinue Scanning?",
          tq::BtnNo, 1);
    ui.on("Ошибка чтения таблицы DBF", "Unknown type Q 81|3|SUMContinue Scanning?", tq::BtnYes, 1);
    DbfBrowseFile b;
    EXPECT_EQ(b.load(f.string(), DbfBrowseOptions{}), -2);
    EXPECT_FALSE(b.loaded());
    ASSERT_EQ(b.load(f.string(), DbfBrowseOptions{}), 0);
    EXPECT_EQ(b.cellText(b.rows()[1], 4), "    1.50");
}

} // namespace
