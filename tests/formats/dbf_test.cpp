// DBF tables: our reader on files a small Python writer makes, our writer checked by
// python3-dbfread, memo files both ways, and damaged files.
#include "formats/dbf.h"
#include "formats/dbf_structure.h"
#include "platform/clock.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dbftest {

struct Bank {
    tq::cstring<10> KOD;
    tq::cstring<41> NAME;
    int32_t DAT = 0;
    double SUM = 0;
    tq::string<1> FLAG;
};
TQ_RECORD(Bank, TQ_FIELD(KOD), TQ_FIELD(NAME), TQ_FIELD(DAT), TQ_FIELD(SUM), TQ_FIELD(FLAG))

struct Two {
    tq::cstring<41> A;
    tq::cstring<41> B;
};
TQ_RECORD(Two, TQ_FIELD(A), TQ_FIELD(B))

// The ED501 contact list as the UFEBS half keeps it.
struct Contact {
    tq::cstring<10> BIC;
    tq::cstring<81> NAME;
    tq::cstring<31> PHONES;
    tq::cstring<61> PERSONS;
    tq::cstring<101> NOTE;
    tq::cstring<41> EMAIL;
    tq::cstring<2> STATUS;
};
TQ_RECORD(Contact, TQ_FIELD(BIC).name("BIC"), TQ_FIELD(NAME).name("Name"),
          TQ_FIELD(PHONES).name("Phones"), TQ_FIELD(PERSONS).name("Persons"),
          TQ_FIELD(NOTE).name("Note"), TQ_FIELD(EMAIL).name("Email"),
          TQ_FIELD(STATUS).name("Status"))

// Every kind the writer formats, with options for order, type and memo.
struct Mixed {
    int32_t NUM = 0;
    uint32_t UNUM = 0;
    double AMT = 0;
    tq::rdate WHEN;
    tq::decimal<15, 2> MONEY;
    tq::string<6> CODE;
    tq::cstring<200> MEMO;
    int16_t SKIPPED = 0;
    tq::cstring<5> NONAME;
    int32_t MARK = 0;
};
TQ_RECORD(Mixed, TQ_FIELD(NUM).name("NUM"), TQ_FIELD(UNUM).name("UNUM/F=N3"),
          TQ_FIELD(AMT).name("AMT"), TQ_FIELD(WHEN).name("WHEN"), TQ_FIELD(MONEY).name("MONEY"),
          TQ_FIELD(CODE).name("CODE/O=0"), TQ_FIELD(MEMO).name("MEMO/F=M10"),
          TQ_FIELD(SKIPPED).name("SKIPPED"), TQ_FIELD(NONAME), TQ_FIELD(MARK))

} // namespace dbftest

namespace {

using namespace dbftest;
using tq::cDBF;
using tq::Queue;
namespace fs = std::filesystem;

// The Python side: a minimal DBF and FPT writer, then the test's own lines.
const char* kPyWriter = R"PY(
import struct, sys
def dbf(path, fields, rows, version=0x03, extra=0, count=None, deleted=(), enc='cp1251', tail=b'\x1a'):
    hl = 32 + 32 * len(fields) + 1 + extra
    rl = 1 + sum(f[2] for f in fields)
    n = len(rows) if count is None else count
    h = struct.pack('<BBBBIHH20x', version, 119, 5, 17, n, hl, rl)
    d = b''
    for (name, t, l, dec) in fields:
        d += struct.pack('<11sc4xBB14x', name.encode(), t.encode(), l, dec)
    body = b''
    for i, r in enumerate(rows):
        rec = b'*' if i in deleted else b' '
        for f, v in zip(fields, r):
            if isinstance(v, str): v = v.encode(enc)
            rec += v.ljust(f[2], b' ')[:f[2]]
        body += rec
    open(path, 'wb').write(h + d + b'\r' + b'\0' * extra + body + tail)
def fpt(path, texts, bs=64):
    out = bytearray(512)
    blocks = []
    for t in texts:
        while len(out) % bs: out += b'\0'
        blocks.append(len(out) // bs)
        data = t.encode('cp1251')
        out += struct.pack('>II', 1, len(data)) + data
    while len(out) % bs: out += b'\0'
    out[0:4] = struct.pack('>I', len(out) // bs)
    out[6:8] = struct.pack('>H', bs)
    open(path, 'wb').write(bytes(out))
    return blocks
)PY";

std::string py(const std::string& body) {
    auto r = tq::test::run({"/usr/bin/python3", "-c", std::string(kPyWriter) + body});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

// The tool built with these tests (the compile definition holds whatever the environment says).
tq::test::RunResult tool(std::vector<std::string> args) {
    args.insert(args.begin(), tq::test::tqtoolPath());
    return tq::test::run(args);
}

std::string q(const fs::path& p) {
    return "'" + p.string() + "'";
}

// A bank directory: KOD C10, NAME C40, DAT D8, SUM N12.2, FLAG L1; three records, the
// second deleted. Cyrillic names in the given encoding.
void writeBanks(const fs::path& p, const char* enc = "cp1251", const char* extra = "0",
                const char* count = "None") {
    py(std::string("dbf(") + q(p) +
       ", [('KOD','C',10,0),('NAME','C',40,0),('DAT','D',8,0),('SUM','N',12,2),('FLAG','L',1,0)],"
       " [['044525225', '\\u0421\\u0431\\u0435\\u0440\\u0431\\u0430\\u043d\\u043a', '20190517', '  "
       "  1234.50', 'T'],"
       "  ['044525000', 'deleted', '20200101', '1', 'F'],"
       "  ['044525593', 'Alfa', '        ', '-7.25', '?']],"
       " deleted=(1,), enc='" +
       enc + "', extra=" + extra + ", count=" + count + ")\n");
}

TEST(DbfRead, PythonWrittenTableLoadsByPositionAndByList) {
    tq::test::TempDir dir;
    fs::path f = dir / "banks.dbf";
    writeBanks(f);
    cDBF dbf;

    Queue<Bank> pos;
    ASSERT_EQ(dbf.mDBF2Queue(f.string(), pos), 0);
    ASSERT_EQ(pos.records(), 2u); // the deleted record never arrives
    EXPECT_EQ(pos[1].KOD.view(), "044525225");
    EXPECT_EQ(pos[1].NAME.view(), "Сбербанк" + std::string(32, ' ')); // stored bytes as they stand
    EXPECT_EQ(pos[1].DAT, tq::dateFromYmd(2019, 5, 17));
    EXPECT_DOUBLE_EQ(pos[1].SUM, 1234.5);
    EXPECT_EQ(pos[1].FLAG.view(), "T");
    EXPECT_EQ(pos[2].DAT, 0); // blank date
    EXPECT_DOUBLE_EQ(pos[2].SUM, -7.25);

    // By list, a blank after the comma changes nothing; first field 2 shifts the binding.
    Queue<Two> list;
    ASSERT_EQ(dbf.mDBF2Queue(f.string(), list, 0, 0, "NAME, KOD"), 0);
    ASSERT_EQ(list.records(), 2u);
    EXPECT_EQ(list[2].A.view().substr(0, 4), "Alfa");
    EXPECT_EQ(list[2].B.view(), "044525593 ");
    // A "D" field into a text field gives its text.
    Queue<Two> shifted;
    ASSERT_EQ(dbf.mDBF2Queue(f.string(), shifted, 0, 2, "DAT,KOD"), 0);
    EXPECT_EQ(shifted[1].A.view(), "");
    EXPECT_EQ(shifted[1].B.view(), "20190517"); // KOD would be field 3: dropped

    // A table loaded twice into a queue nobody freed holds everything twice.
    ASSERT_EQ(dbf.mDBF2Queue(f.string(), pos), 0);
    EXPECT_EQ(pos.records(), 4u);
}

TEST(DbfRead, NamesAreMatchedExactlyUnlessUpperCased) {
    tq::test::TempDir dir;
    fs::path f = dir / "banks.dbf";
    writeBanks(f);
    cDBF dbf;
    {
        tq::test::ScriptedUi ui;
        ui.on("Ошибка чтения файла DBF",
              " нет поля kod: файл не прочитан.||Подробности: Field kod| is not found in the file|",
              tq::BtnOk, 1);
        Queue<Two> t;
        EXPECT_EQ(dbf.mDBF2Queue(f.string(), t, 0, 0, "kod,name"), -5);
        EXPECT_EQ(t.records(), 0u);
        EXPECT_EQ(ui.boxes().size(), 1u);
    }
    Queue<Two> t;
    EXPECT_EQ(dbf.mDBF2Queue(f.string(), t, cDBF::kUpperNames, 0, "kod,name"), 0);
    EXPECT_EQ(t.records(), 2u);
    EXPECT_EQ(t[1].A.view(), "044525225 ");
}

TEST(DbfRead, OemTextBacklinkAreaVersionCheckAndEmptyTable) {
    tq::test::TempDir dir;
    fs::path f = dir / "oem.dbf";
    // CP866 names and a 263-byte backlink area after the terminator.
    writeBanks(f, "cp866", "263");
    cDBF dbf;
    Queue<Bank> b;
    ASSERT_EQ(dbf.mDBF2Queue(f.string(), b, cDBF::kOem2Ansi), 0);
    ASSERT_EQ(b.records(), 2u);
    EXPECT_EQ(b[1].NAME.view().substr(0, 8), "Сбербанк");
    EXPECT_EQ(b[1].KOD.view(), "044525225");

    fs::path v = dir / "v.dbf";
    py("dbf(" + q(v) + ", [('A','C',3,0)], [['x']], version=0x04)\n");
    Queue<Two> t;
    EXPECT_EQ(dbf.mDBF2Queue(v.string(), t, cDBF::kCheckType), -99);
    EXPECT_EQ(dbf.mDBF2Queue(v.string(), t, 0), 0);
    EXPECT_EQ(t.records(), 1u);

    fs::path e = dir / "empty.dbf";
    py("dbf(" + q(e) + ", [('A','C',3,0),('B','C',3,0),('C','C',3,0)], [])\n");
    Queue<Two> none;
    EXPECT_EQ(dbf.mDBF2Queue(e.string(), none), 0);
    EXPECT_EQ(none.records(), 0u);
    int32_t n = -1;
    EXPECT_EQ(dbf.mGetRecCount(e.string(), n), 0);
    EXPECT_EQ(n, 0);
}

TEST(DbfRead, MemoTextsComeFromTheFptFile) {
    tq::test::TempDir dir;
    fs::path f = dir / "memo.dbf", m = dir / "memo.fpt";
    py("b = fpt(" + q(m) +
       ", ['first note', 'x' * 300])\n"
       "dbf(" +
       q(f) +
       ", [('ID','C',2,0),('NOTE','M',10,0)],"
       " [['1', str(b[0])], ['2', str(b[1])], ['3', '']], version=0xF5)\n");
    cDBF dbf;
    struct Memo {
        tq::cstring<3> ID;
        tq::cstring<400> NOTE;
    };
    Queue<Two> t;
    ASSERT_EQ(dbf.mDBF2Queue(f.string(), t), 0);
    ASSERT_EQ(t.records(), 3u);
    EXPECT_EQ(t[1].B.view(), "first note");
    EXPECT_EQ(t[2].B.view(), std::string(40, 'x')); // cut to the field
    EXPECT_EQ(t[3].B.view(), "");

    // A memo block beyond the end of the memo file is a damaged table.
    py("dbf(" + q(f) + ", [('ID','C',2,0),('NOTE','M',10,0)], [['1', '999']], version=0xF5)\n");
    tq::test::ScriptedUi ui;
    ui.on("Ошибка чтения файла DBF", " поврежден и не прочитан.||Подробности: File is damaged",
          tq::BtnOk);
    Queue<Two> bad;
    EXPECT_EQ(dbf.mDBF2Queue(f.string(), bad), -3);
    EXPECT_EQ(bad.records(), 0u);

    // Without a memo file the field gives its block number.
    fs::remove(m);
    Queue<Two> plain;
    ASSERT_EQ(dbf.mDBF2Queue(f.string(), plain), 0);
    EXPECT_EQ(plain[1].B.view(), "999       ");
}

TEST(DbfRead, HeaderThatLiesAboutItsRecordCountIsRefusedWhole) {
    tq::test::TempDir dir;
    fs::path f = dir / "lies.dbf";
    writeBanks(f, "cp1251", "0", "1000000");
    tq::test::ScriptedUi ui;
    ui.on("Ошибка чтения файла DBF", "the header announces 1000000 records, the file holds 3",
          tq::BtnOk);
    cDBF dbf;
    Queue<Bank> b;
    EXPECT_EQ(dbf.mDBF2Queue(f.string(), b), -3);
    EXPECT_EQ(b.records(), 0u);
    int32_t n = -1;
    EXPECT_EQ(dbf.mGetRecCount(f.string(), n), -3);
    EXPECT_EQ(n, 0);
    // A file that holds more than its header says gives what the header says.
    fs::path g = dir / "short_count.dbf";
    writeBanks(g, "cp1251", "0", "1");
    Queue<Bank> one;
    EXPECT_EQ(dbf.mDBF2Queue(g.string(), one), 0);
    EXPECT_EQ(one.records(), 1u);
}

TEST(DbfRead, TruncatedAndMalformedFilesGiveCleanErrors) {
    tq::test::TempDir dir;
    fs::path f = dir / "full.dbf";
    writeBanks(f);
    std::string bytes = tq::test::readFile(f);
    tq::test::ScriptedUi ui;
    ui.allowAll();
    cDBF dbf;
    // Cut everywhere: inside the header, the descriptors, the records.
    for (std::size_t cut :
         {std::size_t(0), std::size_t(20), std::size_t(31), std::size_t(32), std::size_t(100),
          std::size_t(193), std::size_t(194), std::size_t(194 + 71 * 2 + 10)}) {
        fs::path t = dir / ("cut" + std::to_string(cut) + ".dbf");
        tq::test::writeFile(t, bytes.substr(0, cut));
        Queue<Bank> b;
        EXPECT_EQ(dbf.mDBF2Queue(t.string(), b), -3) << cut;
        EXPECT_EQ(b.records(), 0u) << cut;
    }
    int32_t n = 7;
    fs::path twenty = dir / "cut20.dbf";
    EXPECT_EQ(dbf.mGetRecCount(twenty.string(), n), -3);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(dbf.mGetRecCount((dir / "nosuch.dbf").string(), n), -1);
    Queue<Bank> b;
    EXPECT_EQ(dbf.mDBF2Queue((dir / "nosuch.dbf").string(), b), -2);

    // Header length below the descriptors, and a field running past the record.
    struct Patch {
        std::size_t at;
        std::string with;
    };
    for (const Patch& p :
         {Patch{8, std::string("\x10\x00", 2)}, Patch{10, std::string("\x05\x00", 2)},
          Patch{10, std::string("\xFF\xFF", 2)}, Patch{32 + 16, std::string("\xFF", 1)}}) {
        std::string m = bytes;
        m.replace(p.at, p.with.size(), p.with);
        fs::path t = dir / "patched.dbf";
        tq::test::writeFile(t, m);
        Queue<Bank> r;
        EXPECT_EQ(dbf.mDBF2Queue(t.string(), r), -3) << p.at;
        EXPECT_EQ(r.records(), 0u);
    }
}

// A header written without its 0x0D terminator: every descriptor its length holds is read
// (the last field is not lost), and the table is reported as malformed instead of loaded.
TEST(DbfRead, AHeaderWithoutItsTerminatorIsMalformed) {
    tq::test::TempDir dir;
    fs::path f = dir / "full.dbf";
    writeBanks(f);
    std::string bytes = tq::test::readFile(f);
    const std::size_t fields = 5, end = 32 + 32 * fields;
    ASSERT_EQ(uint8_t(bytes[end]), 0x0D);
    std::string cut = bytes;
    cut.erase(end, 1);
    cut[8] = char(end & 0xFF);
    cut[9] = char(end >> 8);
    fs::path t = dir / "noterm.dbf";
    tq::test::writeFile(t, cut);

    Queue<tq::tqDBFStruct> st;
    EXPECT_EQ(tq::dbfReadStructure(t.string(), st), int(fields));
    EXPECT_EQ(st[st.records()].NAME, "FLAG");

    tq::test::ScriptedUi ui;
    ui.on("Ошибка чтения файла DBF",
          "||Подробности: File is damaged: the header has no 0x0D terminator|", tq::BtnOk, 1);
    cDBF dbf;
    Queue<Bank> b;
    EXPECT_EQ(dbf.mDBF2Queue(t.string(), b), -3);
    EXPECT_EQ(b.records(), 0u);
    EXPECT_NE(tool({"dbf-dump", t.string()}).exitCode, 0);
    // The same table with its terminator loads.
    Queue<Bank> good;
    EXPECT_EQ(dbf.mDBF2Queue(f.string(), good), 0);
    EXPECT_EQ(good.records(), 2u);
}

// What python3-dbfread reads from a file of ours: one line per record, "|" between fields,
// CP1251 bytes.
std::string dbfread(const fs::path& p, const std::string& enc = "cp1251") {
    auto r = tq::test::run(
        {"/usr/bin/python3", "-c",
         "import dbfread, sys\n"
         "t = dbfread.DBF(sys.argv[1], encoding=sys.argv[2], char_decode_errors='strict')\n"
         "out = [','.join('%s:%s:%d:%d' % (f.name, f.type, f.length, f.decimal_count) for f in "
         "t.fields)]\n"
         "for r in t: out.append('|'.join(repr(v) if not isinstance(v, str) else v for v in "
         "r.values()))\n"
         "sys.stdout.buffer.write('\\n'.join(out).encode('cp1251'))\n",
         p.string(), enc});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

TEST(DbfWrite, ContactListRoundTripsThroughDbfreadAndOurReader) {
    tq::test::TempDir dir;
    fs::path f = dir / "ed501.dbf";
    Queue<Contact> q;
    Contact c;
    c.BIC = "044525225";
    c.NAME = "ПАО Сбербанк";
    c.PHONES = "+7 495 500-55-50";
    c.PERSONS = "Иванов И.И.";
    c.NOTE = "";
    c.EMAIL = "cbr@sberbank.ru";
    c.STATUS = "1";
    q.add(c);
    c.BIC = "044525593";
    c.NAME = "АО \"АЛЬФА-БАНК\"";
    q.add(c);
    cDBF dbf;
    ASSERT_EQ(dbf.mQueue2DBFEx(f.string(), cDBF::source(q), 0, tq::dateFromYmd(2019, 5, 17)), 0);

    std::string bytes = tq::test::readFile(f);
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_EQ(uint8_t(bytes[0]), 0x03);
    EXPECT_EQ(bytes.substr(1, 3), std::string("\x13\x05\x11", 3)); // 19, 5, 17
    EXPECT_EQ(uint8_t(bytes[29]), 0xC9);
    EXPECT_EQ(uint8_t(bytes.back()), 0x1A);

    EXPECT_EQ(dbfread(f),
              "BIC:C:9:0,Name:C:80:0,Phones:C:30:0,Persons:C:60:0,Note:C:100:0,Email:C:40:0,Status:"
              "C:1:0\n"
              "044525225|ПАО Сбербанк|+7 495 500-55-50|Иванов И.И.||cbr@sberbank.ru|1\n"
              "044525593|АО \"АЛЬФА-БАНК\"|+7 495 500-55-50|Иванов И.И.||cbr@sberbank.ru|1");

    Queue<Contact> back;
    ASSERT_EQ(dbf.mDBF2Queue(f.string(), back, 0, 0, "BIC,Name,Phones,Persons,Note,Email,Status"),
              0);
    ASSERT_EQ(back.records(), 2u);
    EXPECT_EQ(back[2].NAME.view().substr(0, 15), "АО \"АЛЬФА-БАНК\"");
    EXPECT_EQ(back[1].EMAIL.view().substr(0, 15), "cbr@sberbank.ru");
}

TEST(DbfWrite, KindsOptionsMarksAndMemoAsDbfreadSeesThem) {
    tq::test::TempDir dir;
    fs::path f = dir / "mixed.dbf";
    Queue<Mixed> q;
    Mixed m;
    m.NUM = -42;
    m.UNUM = 7;
    m.AMT = 1234.565; // rounds to the column's two places
    m.WHEN.v = tq::dateFromYmd(2019, 5, 17);
    m.MONEY.setText("987654.32");
    m.CODE = "ab";
    m.MEMO = std::string(56, 'n'); // 56 + 8 = 64: one block, then one block of zeros
    m.MARK = 1;
    q.add(m);
    m.NUM = 123456789;
    m.UNUM = 123;
    m.AMT = -0.004;
    m.WHEN.v = 36163; // 1 Jan 1900: written as "0"
    m.MONEY.setText("-1.5");
    m.CODE = "Жук";
    m.MEMO = "Примечание";
    m.MARK = 0;
    q.add(m);
    m.WHEN.v = 0;
    m.MEMO = "";
    m.MARK = 2;
    q.add(m);

    cDBF dbf;
    ASSERT_EQ(dbf.mQueue2DBF(f.string(), q), 0);
    fs::path memo = dir / "mixed.fpt";
    ASSERT_TRUE(fs::exists(memo));
    std::string mb = tq::test::readFile(memo);
    // Header, block 8 (56 chars), block 9 of zeros, block 10 for the second memo.
    EXPECT_EQ(mb.size(), 512u + 64 * 3);
    EXPECT_EQ(mb.substr(0, 4), std::string("\0\0\0\x0B", 4));
    EXPECT_EQ(mb.substr(576, 64), std::string(64, '\0'));
    EXPECT_EQ(uint8_t(tq::test::readFile(f)[0]), 0xF5);

    EXPECT_EQ(dbfread(f),
              "CODE:C:6:0,NUM:N:11:0,UNUM:N:3:0,AMT:N:16:2,WHEN:D:8:0,MONEY:N:17:2,MEMO:M:10:0\n"
              "ab|-42|7|1234.57|datetime.date(2019, 5, 17)|987654.32|" +
                  std::string(56, 'n') +
                  "\n"
                  "Жук|123456789|123|0.0|None|-1.5|Примечание\n"
                  "Жук|123456789|123|0.0|None|-1.5|None");
    // The 1900 date is the text "0" in the file.
    std::string rec2 = tq::test::readFile(f).substr(32 * 7 + 33 + 72 + 1 + 6 + 11 + 3 + 16, 8);
    EXPECT_EQ(rec2, "0       ");

    // Only marked entries; labels as names; CP866 text.
    fs::path g = dir / "marked.dbf";
    ASSERT_EQ(dbf.mQueue2DBF(g.string(), q, &Mixed::MARK, cDBF::kLabelNames | cDBF::kAnsi2Oem), 0);
    std::string marked = dbfread(g, "cp866");
    EXPECT_NE(marked.find("NONAME:C:4:0"), std::string::npos);
    EXPECT_EQ(marked.find("SKIPPED"), std::string::npos);         // a short has no column
    EXPECT_EQ(std::count(marked.begin(), marked.end(), '\n'), 2); // header + 2 marked
    EXPECT_NE(marked.find("Жук"), std::string::npos);

    // An empty queue and a mark that nobody set: header, descriptors, 0x0D, 0x1A.
    Queue<Mixed> none;
    fs::path e = dir / "none.dbf";
    ASSERT_EQ(dbf.mQueue2DBF(e.string(), none), 0);
    std::string eb = tq::test::readFile(e);
    EXPECT_EQ(eb.size(), 32u * 7 + 33 + 1);
    EXPECT_EQ(eb.substr(4, 4), std::string(4, '\0'));
}

TEST(DbfWrite, FailuresAreReportedAndLeaveTheOldFile) {
    tq::test::TempDir dir;
    Queue<Contact> q;
    q.add(Contact{});
    cDBF dbf;
    {
        tq::test::ScriptedUi ui;
        ui.on("Ошибка записи файла DBF", "Ошибка создания|", tq::BtnOk, 1);
        EXPECT_EQ(dbf.mQueue2DBF((dir / "no" / "such" / "t.dbf").string(), q), -1);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text, "Ошибка создания|\"" +
                                          (dir / "no" / "such" / "t.dbf").string() +
                                          "\"|3: PATH NOT FOUND");
    }
    // A write that runs out of room (file size limit) fails and keeps the old table.
    fs::path old = dir / "t.dbf";
    tq::test::writeFile(old, "old");
    fs::path csv = dir / "big.csv";
    std::string text = "A\n";
    for (int i = 0; i < 2000; ++i)
        text += std::string(200, 'z') + "\n";
    tq::test::writeFile(csv, text);
    auto r = tq::test::run({"/bin/sh", "-c",
                            "trap '' XFSZ; ulimit -f 8; exec \"$0\" dbf-from-csv \"$1\" \"$2\"",
                            tq::test::tqtoolPath(), csv.string(), old.string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("write failed with -3"), std::string::npos) << r.err;
    EXPECT_EQ(tq::test::readFile(old), "old");
    // Nothing half-written is left beside it.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(e.path().filename() == "t.dbf" || e.path().filename() == "big.csv") << e.path();
}

// A number the column cannot hold fails the write, whatever the field's kind: cut, it would
// read back as another number. The old table stays.
TEST(DbfWrite, ANumberThatDoesNotFitItsColumnFailsTheWrite) {
    tq::test::TempDir dir;
    fs::path f = dir / "t.dbf";
    struct Case {
        std::string csv;
        bool fits;
    };
    const Case cases[] = {
        {"SUM/F=N5.2\n123456.789\n", false},
        {"SUM/F=N5.2\n12345\n", true},
        {"SUM/F=N5.2\n123456\n", false},
        {"SUM/F=F4\n-1234\n", false},
        {"K,SUM/F=N5.2\n1,12.34\n2,99999.5\n", false},
    };
    for (const Case& c : cases) {
        tq::test::writeFile(f, "old");
        fs::path csv = dir / "in.csv";
        tq::test::writeFile(csv, c.csv);
        auto r = tool({"dbf-from-csv", csv.string(), f.string()});
        if (c.fits) {
            EXPECT_EQ(r.exitCode, 0) << c.csv << r.err;
            continue;
        }
        EXPECT_NE(r.exitCode, 0) << c.csv;
        EXPECT_NE(r.err.find("write failed with -4"), std::string::npos) << r.err;
        EXPECT_EQ(tq::test::readFile(f), "old") << c.csv;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);

    // The numeric kinds of a queue: a long wider than its declared column, a real too large.
    Queue<Mixed> q;
    Mixed m;
    m.UNUM = 12345;
    q.add(m);
    cDBF dbf;
    tq::test::ScriptedUi ui;
    ui.on("Ошибка записи файла DBF",
          "Значение \"12345\" записи 1 не помещается в поле UNUM (N3.0)|", tq::BtnOk, 1);
    EXPECT_EQ(dbf.mQueue2DBF(f.string(), q), -4);
    EXPECT_EQ(tq::test::readFile(f), "old");
    q[1].UNUM = 1;
    q[1].AMT = 1e20;
    ui.on("Ошибка записи файла DBF", "не помещается в поле AMT (N16.2)", tq::BtnOk, 1);
    EXPECT_EQ(dbf.mQueue2DBF(f.string(), q), -4);
    EXPECT_EQ(tq::test::readFile(f), "old");
    EXPECT_FALSE(fs::exists(dir / "t.fpt"));
}

TEST(DbfTool, CsvRoundTripThroughTheTool) {
    tq::test::TempDir dir;
    fs::path csv = dir / "in.csv", f = dir / "t.dbf";
    tq::test::writeFile(
        csv, "KOD,NAME,SUM/F=N12.2,NOTE/F=M10\n1,Привет,12.50,memo text\n2,\"a,b\",3,\n");
    ASSERT_EQ(tool({"dbf-from-csv", csv.string(), f.string()}).exitCode, 0);
    EXPECT_EQ(dbfread(f), "KOD:C:1:0,NAME:C:6:0,SUM:N:12:2,NOTE:M:10:0\n"
                          "1|Привет|12.5|memo text\n"
                          "2|a,b|3|None");
    auto r = tool({"dbf-dump", f.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "KOD,NAME,SUM,NOTE\n1,Привет,12.50,memo text\n2,\"a,b\",3,\n");

    // Without its memo file the table is refused: the memo column would show block numbers.
    ASSERT_TRUE(fs::exists(dir / "t.fpt"));
    fs::remove(dir / "t.fpt");
    auto lost = tool({"dbf-dump", f.string()});
    EXPECT_NE(lost.exitCode, 0);
    EXPECT_NE(lost.err.find("no memo file"), std::string::npos) << lost.err;
    EXPECT_EQ(lost.out.find("memo text"), std::string::npos);
}

} // namespace
