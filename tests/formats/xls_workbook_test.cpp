// Workbooks: what we write is read by python's xlrd; what xlwt and gnumeric write is read by
// us; hand-made BIFF streams cover the reader's corners; damaged files end cleanly.
#include "formats/xls/compound_file.h"
#include "formats/xls/cxls.h"
#include "formats/xls/xlrun.h"
#include "platform/bytes.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/record.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>

namespace tq::xlstest {

struct Inner {
    int16_t Q = 0;
    tq::cstring<8> TAG;
};
TQ_RECORD(Inner, TQ_FIELD(Q), TQ_FIELD(TAG))

struct Row {
    int32_t ID = 0;
    tq::string<20> NAME;
    double AMOUNT = 0;
    tq::decimal<15, 2> SUM;
    int32_t DATE = 0;
    int32_t TIME = 0;
    uint8_t FLAG = 0;
    float RATE = 0;
    int32_t SKIP = 0;
    int32_t ARR[2] = {0, 0};
    Inner IN;
};
TQ_RECORD(Row, TQ_FIELD(ID), TQ_FIELD(NAME).name("Наименование"), TQ_FIELD(AMOUNT), TQ_FIELD(SUM),
          TQ_FIELD(DATE).asKind(tq::Kind::Date), TQ_FIELD(TIME).asKind(tq::Kind::Time),
          TQ_FIELD(FLAG), TQ_FIELD(RATE), TQ_FIELD(SKIP), TQ_FIELD(ARR), TQ_FIELD(IN))

struct Text3 {
    tq::cstring<40> A;
    tq::cstring<40> B;
    tq::cstring<40> C;
};
TQ_RECORD(Text3, TQ_FIELD(A), TQ_FIELD(B), TQ_FIELD(C))

} // namespace tq::xlstest

namespace {

using namespace tq;
using xlstest::Row;
using xlstest::Text3;

test::RunResult python(const std::string& script, const std::vector<std::string>& args) {
    // Our literals are CP1251; python reads its source as UTF-8.
    std::vector<std::string> argv{"/usr/bin/python3", "-c", cp1251ToUtf8(script)};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::run(argv);
}

// Every sheet as lines "r,c:type:value" (xlrd cell types: 1 text, 2 number, 3 date, 6 blank).
const char* kXlrdDump = R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for s in b.sheets():
    print('sheet', s.name, s.nrows, s.ncols, s.visibility)
    for r in range(s.nrows):
        for c in range(s.row_len(r)):
            cell = s.cell(r, c)
            if cell.ctype == 0: continue
            v = cell.value
            if isinstance(v, float) and v == int(v): v = int(v)
            print('%d,%d:%d:%s' % (r, c, cell.ctype, v))
    for c, info in sorted(s.colinfo_map.items()):
        print('width', c, info.width)
)";

std::string utf8(std::string_view cp1251) { return cp1251ToUtf8(cp1251); }

TEST(XlsWriter, QueueExportIsReadByXlrdCellByCell) {
    test::ScriptedUi ui;
    test::TempDir dir;
    Queue<Row> q;
    Row r;
    r.ID = 7;
    r.NAME = "Иванов И.И.";
    r.AMOUNT = 1234.5;
    r.SUM.v = -123456; // -1234.56
    r.DATE = dateFromYmd(2020, 1, 1);
    r.TIME = clockFromHms(13, 5, 9);
    r.FLAG = 200;
    r.RATE = 0;
    r.SKIP = 99;
    r.ARR[0] = 1;
    r.ARR[1] = 2;
    r.IN.Q = -5;
    r.IN.TAG = "t";
    q.add(r);
    Row empty; // REAL 0 gives a blank, text gives " ", date 0 a blank
    q.add(empty);

    cXLS x;
    XlsQueue<Row> view(q);
    // Widths follow the flat field list: ID NAME AMOUNT SUM DATE TIME FLAG RATE SKIP ARR IN Q TAG
    int32_t widths[] = {1000, 9000, 3000, 3000, 3000, 2500, 1000, 1000, -1, 1200, 0, 800, 900};
    XlsBookDesc book;
    book.FN = (dir / "queue.xls").string();
    XlsSheetDesc s;
    s.PSZSHEETNAME = "Список отправленных";
    s.PQQUEUE = &view;
    s.FLAG = 1;
    s.PACOLWIDTHS = widths;
    s.ACOLWIDTHSSIZE = 13;
    ASSERT_EQ(xlRun::iWriteQueues(&x, &book, 1, &s), 0) << ui.transcript();
    EXPECT_EQ(x.XF_TOP, 17); // the first XF of ours is 16, not kept

    auto res = python(kXlrdDump, {book.FN});
    ASSERT_EQ(res.exitCode, 0) << res.err;
    const std::string expect = utf8(
        "sheet Список отправленных 5 12 0\n"
        "0,1:1:Список отправленных\n"
        "2,0:1:ID\n2,1:1:Наименование\n2,2:1:AMOUNT\n2,3:1:SUM\n2,4:1:DATE\n2,5:1:TIME\n"
        "2,6:1:FLAG\n2,7:1:RATE\n2,8:1:ARR\n2,9:1:ARR\n2,10:1:Q\n2,11:1:TAG\n"
        "3,0:2:7\n3,1:1:Иванов И.И.\n3,2:2:1234.5\n3,3:2:-1234.56\n3,4:3:43831\n3,5:1:13:05:09\n"
        "3,6:2:200\n3,7:2:0\n3,8:2:1\n3,9:2:2\n3,10:2:-5\n3,11:1:t\n"
        "4,0:2:0\n4,1:1: \n4,2:6:\n4,3:2:0\n4,4:6:\n4,5:6:\n4,6:2:0\n4,7:2:0\n4,8:2:0\n4,9:2:0\n4,10:2:0\n4,11:1: \n"
        "width 0 1000\nwidth 1 9000\nwidth 2 3000\nwidth 3 3000\nwidth 4 3000\nwidth 5 2500\n"
        "width 6 1000\nwidth 7 1000\nwidth 8 1200\nwidth 9 0\nwidth 10 800\nwidth 11 900\n");
    EXPECT_EQ(res.out, expect);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

TEST(XlsWriter, StepCounterSuppliesWhatTheCallerLeftOut) {
    test::ScriptedUi ui;
    test::TempDir dir;
    std::string fn = (dir / "bare.xls").string();
    cXLS x;
    ASSERT_EQ(xlRun::iWriteXLS(&x, XlsOpen, reinterpret_cast<intptr_t>(fn.c_str())), 0);
    ASSERT_EQ(xlRun::iWriteXLS(&x, XlsSheet), 0);
    int32_t d1 = 36222, d0 = 36160;
    EXPECT_EQ(xlRun::iWriteXLS(&x, XlsDateTime, 1, 1, 0, 0, 0, 0, reinterpret_cast<intptr_t>(&d1)), 0);
    EXPECT_EQ(xlRun::iWriteXLS(&x, XlsDateTime, 2, 1, 0, 0, 0, 0, reinterpret_cast<intptr_t>(&d0)), 0);
    EXPECT_EQ(xlRun::iWriteXLS(&x, XlsString, 3, 1, 0, 0, 0, 0, reinterpret_cast<intptr_t>("x")), 0);
    EXPECT_EQ(xlRun::iWriteXLS(&x, XlsColWidth, 1, 1, 0, 0, 0, 0, 5000), 0);
    // A font after the font step and an XF after the sheet list are refused.
    EXPECT_EQ(xlRun::iWriteXLS(&x, XlsAddFont, reinterpret_cast<intptr_t>("Arial"), 200), -1);
    ui.on("Ошибка записи книги Excel", "не добавлен.||Подробности: Bad Step|1000 3", BtnOk, 1);
    EXPECT_EQ(xlRun::iWriteXLS(&x, XlsAddXF), -1);
    ui.on("Ошибка записи книги Excel",
          "Ячейка задана не полностью: она не записана.||Подробности: Real|Bad param |0|5|0",
          BtnOk, 1);
    EXPECT_EQ(xlRun::iWriteXLS(&x, XlsReal, 0, 5, 0, 0, 0, 0, 0), -1);
    ASSERT_EQ(xlRun::iWriteXLS(&x, XlsClose), 0);
    EXPECT_EQ(x.CREF, nullptr);
    ui.on("Ошибка записи книги Excel", "не открыта.||Подробности: Bad ref", BtnOk, 1);
    EXPECT_EQ(xlRun::iWriteXLS(&x, XlsBlank, 1, 1), -2);
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();

    auto res = python(R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_index(0)
print(s.name, len(b.font_list), len(b.xf_list), s.cell(0,0).ctype, s.cell(0,0).value, s.cell(0,1).ctype, s.cell(0,2).ctype)
)", {fn});
    ASSERT_EQ(res.exitCode, 0) << res.err;
    // 4 fonts (xlrd counts them as they come), 16 XF records, List1; 1 March 1900 is serial
    // 61; the earlier day and the empty text are blanks.
    EXPECT_EQ(res.out, "List1 4 16 2 61.0 6 6\n");

    // The stream itself: COLINFO bodies are 11 bytes, the sheet-list entry points at the
    // sheet's BOF and INDEX holds the first row after the last used one.
    ole::CompoundFile cf;
    std::string bytes = test::readFile(fn);
    ASSERT_EQ(cf.parse(std::vector<uint8_t>(bytes.begin(), bytes.end())), 0);
    std::vector<uint8_t> wb;
    ASSERT_EQ(cf.streamData(cf.findChild(0, u"Workbook"), wb), 0);
    std::map<uint16_t, std::vector<std::pair<std::size_t, std::size_t>>> recs;
    for (std::size_t p = 0; p + 4 <= wb.size();) {
        uint16_t id = tq::loadLe16(&wb[p]), len = tq::loadLe16(&wb[p + 2]);
        recs[id].push_back({p, len});
        p += 4 + len;
    }
    ASSERT_EQ(recs[0x007D].size(), 1u);
    EXPECT_EQ(recs[0x007D][0].second, 11u);
    ASSERT_EQ(recs[0x0085].size(), 1u);
    ASSERT_EQ(recs[0x0809].size(), 2u);
    auto at32 = [&](std::size_t p) { return static_cast<int>(tq::loadLe32(&wb[p])); };
    EXPECT_EQ(static_cast<std::size_t>(at32(recs[0x0085][0].first + 4)), recs[0x0809][1].first);
    EXPECT_EQ(at32(recs[0x020B][0].first + 4 + 8), 1);
    EXPECT_EQ(recs[0x0031].size(), 4u);
    EXPECT_EQ(recs[0x041E].size(), 8u);
    EXPECT_EQ(recs[0x0293].size(), 6u);
}

TEST(XlsWriter, FailuresAreReportedNotSuccess) {
    test::ScriptedUi ui;
    test::TempDir dir;
    Queue<Text3> q;
    q.add(Text3{});
    XlsQueue<Text3> view(q);
    cXLS x;
    // A folder that is not there: the open fails, and so does the export.
    std::string missing = (dir / "nope" / "a.xls").string();
    ui.on("Ошибка записи книги Excel",
          "Файл " + missing + " не создан: книга не записана.||Подробности: Error Create Storage File:",
          BtnOk, 1);
    XlsBookDesc book;
    book.FN = missing;
    XlsSheetDesc s;
    s.PQQUEUE = &view;
    EXPECT_EQ(xlRun::iWriteQueues(&x, &book, 1, &s), -1);
    EXPECT_EQ(xlRun::iWriteQueues(&x, nullptr, 1, &s), -299);
    book.FN.clear();
    EXPECT_EQ(xlRun::iWriteQueues(&x, &book, 1, &s), -199);

    // The folder disappears before the workbook is closed: close says so.
    std::filesystem::create_directory(dir / "gone");
    std::string fn = (dir / "gone" / "b.xls").string();
    ASSERT_EQ(xlRun::iWriteXLS(&x, XlsOpen, reinterpret_cast<intptr_t>(fn.c_str())), 0);
    std::filesystem::remove_all(dir / "gone");
    ui.on("Ошибка записи книги Excel", "Книга " + fn + " не записана.||Подробности: Error Write File:",
          BtnOk, 1);
    EXPECT_EQ(xlRun::iWriteXLS(&x, XlsClose), -1);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();

    // Write-from-queue does not open a workbook it could not write.
    char name[255];
    copyCut(name, sizeof name, missing);
    ui.on("Ошибка записи книги Excel", "||Подробности: Error Create Storage File:", BtnOk, 1);
    EXPECT_NE(xlRun::iWriteFromQueue(&x, name, sizeof name, view, 1, nullptr, "", 0, "T"), 0);
    EXPECT_TRUE(ui.opened.empty());
}

TEST(XlsWriter, FormulaTokens) {
    test::ScriptedUi ui;
    auto tokens = [](std::vector<std::pair<int, std::string>> items, int32_t& rc) {
        std::vector<XlsFormulaItem> v;
        for (auto& [t, s] : items) {
            XlsFormulaItem i;
            i.type = t;
            i.text = s;
            v.push_back(i);
        }
        std::vector<uint8_t> out;
        rc = xlRun::mFormulaRecord(v.data(), static_cast<int32_t>(v.size()), out);
        return out;
    };
    int32_t rc;
    EXPECT_EQ(tokens({{37, "A1:A3"}, {34, std::to_string(4 * 256 + 1)}}, rc),
              (std::vector<uint8_t>{37, 0, 0, 2, 0, 0, 0xC0, 0, 0xC0, 25, 16, 0, 0}));
    EXPECT_EQ(tokens({{36, "$A$1"}}, rc), (std::vector<uint8_t>{36, 0, 0, 0, 0}));
    EXPECT_EQ(tokens({{36, "B3"}}, rc), (std::vector<uint8_t>{36, 2, 0, 0x01, 0xC0}));
    EXPECT_EQ(tokens({{37, "c2:d5"}}, rc), (std::vector<uint8_t>{37, 1, 0, 4, 0, 0x02, 0xC0, 0x03, 0xC0}));
    EXPECT_EQ(tokens({{30, "12"}, {30, "30"}, {3, ""}, {34, std::to_string(5 * 256 + 2)}}, rc),
              (std::vector<uint8_t>{30, 12, 0, 30, 30, 0, 3, 34, 2, 5, 0}));
    ui.on("Ошибка формулы книги Excel",
          "Формула содержит неподдерживаемый элемент: формула не записана.||Подробности: Not "
          "Supported 32",
          BtnOk, 1);
    EXPECT_TRUE(tokens({{30, "1"}, {32, ""}}, rc).empty());
    EXPECT_EQ(rc, -1);

    // A formula cell as xlrd sees it: its cached result.
    test::TempDir dir;
    std::string fn = (dir / "f.xls").string();
    cXLS x;
    ASSERT_EQ(xlRun::iWriteXLS(&x, XlsOpen, reinterpret_cast<intptr_t>(fn.c_str())), 0);
    ASSERT_EQ(xlRun::iWriteXLS(&x, XlsSheet), 0);
    double one = 1, two = 2;
    xlRun::iWriteXLS(&x, XlsReal, 1, 1, 0, 0, 0, 0, reinterpret_cast<intptr_t>(&one));
    xlRun::iWriteXLS(&x, XlsReal, 1, 2, 0, 0, 0, 0, reinterpret_cast<intptr_t>(&two));
    XlsFormulaItem items[2];
    items[0].type = 37;
    items[0].text = "A1:A2";
    items[1].type = 34;
    items[1].text = std::to_string(4 * 256 + 1);
    EXPECT_EQ(xlRun::iWriteXLS(&x, XlsFormula, 1, 3, 0, 3, 0, 2, reinterpret_cast<intptr_t>(items)), 0);
    items[1].type = 32;
    ui.on("Ошибка формулы книги Excel", "Not Supported 32", BtnOk, 1);
    EXPECT_EQ(xlRun::iWriteXLS(&x, XlsFormula, 1, 4, 0, 3, 0, 2, reinterpret_cast<intptr_t>(items)), -1);
    ASSERT_EQ(xlRun::iWriteXLS(&x, XlsClose), 0);
    auto res = python("import sys,xlrd\ns=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\nprint(s.nrows, s.cell(2,0).value)", {fn});
    EXPECT_EQ(res.out, "3 3.0\n") << res.err;
}

// ---- Reader ----

struct Cells {
    std::vector<std::string> lines;
};

int32_t collect(int32_t op, int32_t a, int32_t b, const XlsValue& v, void* user, int32_t kind) {
    auto* c = static_cast<Cells*>(user);
    if (op == 6)
        return a == 1 || v.text == "Workbook" || v.text == "Book" ? 1 : 0;
    std::string val;
    if (kind == XlsKindNumber || kind == XlsKindDate) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", v.real);
        val = buf;
    } else if (kind == XlsKindBool) {
        val = std::to_string(v.byte);
    } else {
        val = std::string(v.text);
    }
    c->lines.push_back(std::to_string(op) + ":" + std::to_string(a) + "," + std::to_string(b) + ":" +
                       std::to_string(kind) + ":" + val);
    return 0;
}

bool has(const Cells& c, const std::string& line) {
    return std::find(c.lines.begin(), c.lines.end(), line) != c.lines.end();
}

TEST(XlsReader, WorkbooksOfXlwtAndGnumeric) {
    test::ScriptedUi ui;
    test::TempDir dir;
    std::string fn = (dir / "xlwt.xls").string();
    auto res = python(R"(
import sys, xlwt, datetime
w = xlwt.Workbook(encoding='utf-8')
s = w.add_sheet('Первый')
s.write(0, 0, 'Привет, мир')
s.write(0, 1, 1234.567)
s.write(1, 0, True)
s.write(1, 1, xlwt.Formula('1/0'))
s.write(2, 0, datetime.date(2020, 1, 1), xlwt.easyxf(num_format_str='M/D/YY'))
s.write(2, 1, 7, xlwt.easyxf(num_format_str='0.000'))
s.write(3, 0, '\u00e9')
h = w.add_sheet('Скрытый'); h.write(0, 0, 'h'); h.visibility = 1
t = w.add_sheet('Третий'); t.write(4, 3, 'конец')
w.save(sys.argv[1])
)", {fn});
    ASSERT_EQ(res.exitCode, 0) << res.err;
    Cells c;
    EXPECT_EQ(xlRun::iReadXLS(fn, collect, &c, 0), 0);
    EXPECT_TRUE(has(c, "1:1,2:6:Первый"));
    EXPECT_TRUE(has(c, "4:0,0:6:Привет, мир"));
    EXPECT_TRUE(has(c, "4:0,1:5:1234.567"));
    EXPECT_TRUE(has(c, "4:1,0:1:1"));
    EXPECT_TRUE(has(c, "4:2,0:7:43831"));        // built-in date format 14
    EXPECT_TRUE(has(c, "4:2,1:5:7"));            // a custom format is not a date
    EXPECT_TRUE(has(c, "4:3,0:6:?"));            // Latin-1 é has no CP1251 letter
    // The hidden sheet keeps its place: names follow the substreams; two visible listed.
    EXPECT_TRUE(has(c, "1:2,2:6:Скрытый"));
    EXPECT_TRUE(has(c, "1:3,2:6:Третий"));
    EXPECT_TRUE(has(c, "4:4,3:6:конец"));
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();

    if (!test::haveProgram("ssconvert"))
        GTEST_SKIP() << "ssconvert missing";
    std::string csv = (dir / "in.csv").string(), gx = (dir / "gnumeric.xls").string();
    test::writeFile(csv, cp1251ToUtf8("Счёт,Сумма\n40702810,100.25\nИтого,\"=SUM(B2:B2)\"\n"));
    auto conv = test::run({"ssconvert", "--import-encoding=UTF-8", csv, gx});
    ASSERT_EQ(conv.exitCode, 0) << conv.err;
    Cells g;
    EXPECT_EQ(xlRun::iReadXLS(gx, collect, &g, 0), 0);
    EXPECT_TRUE(has(g, "4:0,0:6:Счёт")) << ::testing::PrintToString(g.lines);
    EXPECT_TRUE(has(g, "4:1,0:5:40702810"));
    EXPECT_TRUE(has(g, "4:1,1:5:100.25"));
    EXPECT_TRUE(has(g, "4:2,0:6:Итого"));
    EXPECT_TRUE(has(g, "4:2,1:5:100.25"));       // the formula's cached result
}

// A plain BIFF8 stream built by hand.
struct Biff {
    std::string s;
    Biff& rec(uint16_t id, const std::string& body) {
        tq::appendLe16(s, id);
        tq::appendLe16(s, static_cast<uint16_t>(body.size()));
        s += body;
        return *this;
    }
};
std::string le16(unsigned v) {
    std::string s;
    tq::appendLe16(s, static_cast<uint16_t>(v));
    return s;
}
std::string le32(uint32_t v) {
    std::string s;
    tq::appendLe32(s, v);
    return s;
}
std::string wide(std::u16string_view s) {
    std::string o;
    for (char16_t c : s)
        o += le16(c);
    return o;
}
std::string bof(unsigned type) { return le16(0x0600) + le16(type) + std::string(12, '\0'); }

TEST(XlsReader, SharedStringsSplitOverContinueRecordsInEveryWidth) {
    test::ScriptedUi ui;
    test::TempDir dir;
    // Four strings, each cut at a record end: 16-bit then 8-bit, 8-bit then 16-bit, and the
    // two unchanged. A fifth one has a formatting run and a phonetic block to step over.
    Biff b;
    b.rec(0x0809, bof(5)).rec(0x0085, le32(0) + le16(0) + "\x01\x01" + wide(u"Л")).rec(0x000A, "");
    std::string sst = le32(5) + le32(5);
    sst += le16(4) + "\x01" + wide(u"АБ");   // 16-bit "АБ", rest follows
    std::string c1 = std::string("\x00", 1) + "cd"; // rest 8-bit: "cd"
    c1 += le16(4) + std::string("\x00", 1) + "ef";  // 8-bit "ef", rest follows
    std::string c2 = "\x01" + wide(u"ЖЗ");   // rest 16-bit
    c2 += le16(2) + "\x01" + wide(u"И");     // 16-bit, rest follows
    std::string c3 = "\x01" + wide(u"Й");
    c3 += le16(3) + std::string("\x00", 1) + "x"; // 8-bit, rest follows
    std::string c4 = std::string("\x00", 1) + "yz";
    c4 += le16(2) + "\x0D" + le16(1) + le32(4) + wide(u"ok") + le32(0); // run + 4-byte phonetic, cut
    std::string c5 = std::string("\xAA\xBB\xCC\xDD", 4);
    std::string sheet;
    Biff s;
    s.rec(0x0809, bof(0x10));
    for (uint32_t i = 0; i < 5; ++i)
        s.rec(0x00FD, le16(i) + le16(0) + le16(0) + le32(i));
    s.rec(0x00FD, le16(9) + le16(0) + le16(0) + le32(77)); // index beyond the table
    s.rec(0x0203, le16(20) + le16(0) + le16(0) + std::string("\0\0\0\0\0\0\0\0", 8));
    s.rec(0x000A, "");
    b.rec(0x00FC, sst).rec(0x003C, c1).rec(0x003C, c2).rec(0x003C, c3).rec(0x003C, c4).rec(0x003C, c5);
    // Sheet substream follows the globals; its BOUNDSHEET position is not needed.
    std::string file = b.s + s.s;
    // Move the globals EOF to after the SST: rebuild in order.
    Biff g;
    g.rec(0x0809, bof(5)).rec(0x0085, le32(0) + le16(0) + "\x01\x01" + wide(u"Л"));
    g.rec(0x00FC, sst).rec(0x003C, c1).rec(0x003C, c2).rec(0x003C, c3).rec(0x003C, c4).rec(0x003C, c5);
    g.rec(0x000A, "");
    file = g.s + s.s;
    std::string fn = (dir / "plain.xls").string();
    test::writeFile(fn, file);
    Cells c;
    // The bad index is damage: it ends the stream (row 20 never comes) and fails the read.
    EXPECT_EQ(xlRun::iReadXLS(fn, collect, &c, 0), -1);
    std::vector<std::string> expect{"1:1,1:6:Л", "4:0,0:6:АБcd", "4:1,0:6:efЖЗ", "4:2,0:6:ИЙ",
                                    "4:3,0:6:xyz", "4:4,0:6:ok"};
    EXPECT_EQ(c.lines, expect);
}

// A cell address beyond the format's 256 columns is damage: refused when read, never handed
// to a reader that would size anything by it. Column 255 is the last one.
TEST(XlsReader, CellsBeyondTheLastColumnAreRefused) {
    test::ScriptedUi ui;
    ui.allowAll(); // a sheet without its workbook's globals is told of
    test::TempDir dir;
    const std::string number = std::string("\0\0\0\0\0\0\xF0\x3F", 8); // 1.0
    struct Case {
        const char* what;
        std::string records;
        int32_t rc;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"NUMBER at column 255",
         Biff().rec(0x0203, le16(3) + le16(255) + le16(0) + number).s,
         0,
         {"4:3,255:5:1"}},
        {"NUMBER at column 65535",
         Biff().rec(0x0203, le16(0) + le16(65535) + le16(0) + number).s,
         -1,
         {}},
        {"LABEL at column 256",
         Biff().rec(0x0204, le16(1) + le16(256) + le16(0) + le16(1) + "\0x").s,
         -1,
         {}},
        {"MULRK running past the last column",
         Biff()
             .rec(0x00BD, le16(2) + le16(254) + le16(0) + le32(6) + le16(0) + le32(10) + le16(0) +
                              le32(14) + le16(256))
             .s,
         -1,
         {"4:2,254:5:1", "4:2,255:5:2"}},
    };
    for (const Case& c : cases) {
        Biff b;
        b.rec(0x0809, bof(0x10));
        std::string file = b.s + c.records + Biff().rec(0x000A, "").s;
        const std::string fn = (dir / "cell.xls").string();
        test::writeFile(fn, file);
        Cells got;
        EXPECT_EQ(xlRun::iReadXLS(fn, collect, &got, 0), c.rc) << c.what;
        EXPECT_EQ(got.lines, c.cells) << c.what;
        test::RunResult r = test::tqtool({"xls-dump", fn});
        EXPECT_EQ(r.exitCode == 0, c.rc == 0) << c.what;
        EXPECT_LT(r.out.size(), 4096u) << c.what;
    }
}

// A compound file that cannot be opened or walked (a chain that loops, a file cut short, a
// stream size that lies) fails the read instead of reading as an empty workbook.
TEST(XlsReader, DamagedCompoundFilesFailTheRead) {
    test::ScriptedUi ui;
    ui.allowAll();
    test::TempDir dir;
    Queue<Text3> q;
    for (int i = 0; i < 400; ++i) {
        Text3 t;
        t.A = "row " + std::to_string(i);
        t.B = std::to_string(i * 7);
        q.add(t);
    }
    cXLS x;
    XlsQueue<Text3> view(q);
    std::string fn = (dir / "good.xls").string();
    char name[255];
    copyCut(name, sizeof name, fn);
    ASSERT_EQ(xlRun::iWriteFromQueue(&x, name, sizeof name, view, 2, nullptr, "", 0, "S"), 0);
    const std::string good = test::readFile(fn);
    Cells all;
    ASSERT_EQ(xlRun::iReadXLS(fn, collect, &all, 0), 0);
    ASSERT_GT(all.lines.size(), 400u);

    // Where the workbook stream's directory entry and first sector are.
    const std::string wbName = std::string("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
    const std::size_t entry = good.find(wbName);
    ASSERT_NE(entry, std::string::npos);
    const uint32_t start =
        loadLe32(reinterpret_cast<const unsigned char*>(good.data()) + entry + 116);
    const uint32_t size =
        loadLe32(reinterpret_cast<const unsigned char*>(good.data()) + entry + 120);
    ASSERT_GE(size, 4096u) << "the workbook stream must lie in full sectors";
    const uint32_t fatSector = loadLe32(reinterpret_cast<const unsigned char*>(good.data()) + 76);
    auto patched = [&](std::size_t at, uint32_t v) {
        std::string f = good;
        f.replace(at, 4, le32(v));
        return f;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"the stream's chain loops", patched((fatSector + 1) * 512 + 4 * start, start)},
        {"the stream's size lies", patched(entry + 120, size + 5000)},
        {"the directory chain loops",
         patched((fatSector + 1) * 512 +
                     4 * loadLe32(reinterpret_cast<const unsigned char*>(good.data()) + 48),
                 loadLe32(reinterpret_cast<const unsigned char*>(good.data()) + 48))},
        {"the DIFAT loops", patched(44, 120).replace(68, 8, le32(fatSector) + le32(5))},
        {"the file is cut", good.substr(0, good.size() / 2)},
    };
    for (const Case& c : cases) {
        const std::string bad = (dir / "bad.xls").string();
        test::writeFile(bad, c.bytes);
        Cells got;
        EXPECT_EQ(xlRun::iReadXLS(bad, collect, &got, 0), -4) << c.what;
        EXPECT_NE(test::tqtool({"xls-dump", bad}).exitCode, 0) << c.what;
    }
}

TEST(XlsReader, NumbersErrorsAndKinds) {
    EXPECT_EQ(xlRun::mRKValue(0xFFFFFFFE), -1.0);
    EXPECT_DOUBLE_EQ(xlRun::mRKValue(0xFFFFFFFF), -0.01);
    EXPECT_EQ(xlRun::mRKValue(61 * 4 + 2), 61.0);
    EXPECT_EQ(xlRun::mRKValue(0x3FF00000), 1.0);       // top bits of the double 1.0
    EXPECT_DOUBLE_EQ(xlRun::mRKValue(0x405EC001), 1.23); // 123 as a double, divided by 100

    test::ScriptedUi ui;
    test::TempDir dir;
    Biff g, s;
    // XF 0: format 14 (date), XF 1: format 164 (custom).
    g.rec(0x0809, bof(5)).rec(0x00E0, le16(0) + le16(14) + std::string(16, '\0'));
    g.rec(0x00E0, le16(0) + le16(164) + std::string(16, '\0'));
    g.rec(0x0085, le32(0) + le16(0) + "\x01\x01" + wide(u"S")).rec(0x000A, "");
    s.rec(0x0809, bof(0x10));
    s.rec(0x027E, le16(0) + le16(0) + le16(0) + le32(43831 * 4 + 2));
    s.rec(0x027E, le16(0) + le16(1) + le16(1) + le32(43831 * 4 + 2));
    s.rec(0x0205, le16(1) + le16(0) + le16(0) + "\x07\x01");
    s.rec(0x0006, le16(1) + le16(1) + le16(1) + std::string("\x02\x00\x07\x00\x00\x00\xFF\xFF", 8) + std::string(6, '\0'));
    s.rec(0x00BD, le16(2) + le16(3) + le16(1) + le32(5 * 4 + 2) + le16(1) + le32(6 * 4 + 3) + le16(4));
    s.rec(0x000A, "");
    std::string fn = (dir / "k.xls").string();
    test::writeFile(fn, g.s + s.s);
    Cells c;
    EXPECT_EQ(xlRun::iReadXLS(fn, collect, &c, 0), 0);
    std::vector<std::string> expect{"1:1,1:6:S", "4:0,0:7:43831", "4:0,1:5:43831", "4:1,0:2:#DIV/0!",
                                    "4:1,1:6:#DIV/0!", "4:2,3:5:5", "4:2,4:5:0.06"};
    EXPECT_EQ(c.lines, expect);
}

TEST(XlsReader, TraceFileAndOpenFailuresCarryTheSystemErrorText) {
    test::ScriptedUi ui;
    test::TempDir dir;
    const std::string oldStart = tq::fs::startFolder();
    std::string plain = (dir / "plain.xls").string();
    test::writeFile(plain, std::string(64, 'z')); // no BOF: the read ends with -1

    // The trace goes to zn_xlsdg.log in the program's current folder, replacing an old one.
    tq::fs::setStartFolder(dir.str());
    test::writeFile(dir / "zn_xlsdg.log", std::string(500, 'x'));
    EXPECT_EQ(xlRun::iReadXLS(plain, collect, nullptr, 2), -1);
    EXPECT_EQ(test::readFile(dir / "zn_xlsdg.log").rfind("Debug is on \r\n", 0), 0u);
    EXPECT_LT(test::readFile(dir / "zn_xlsdg.log").size(), 500u);

    // A trace file that cannot be made says why, and the read goes on without it.
    tq::fs::setStartFolder((dir / "gone").string());
    ui.on("Ошибка чтения книги Excel",
          "Файл отладки zn_xlsdg.log не создан: отладка выключена.||Подробности: Error CreateFile "
          "zn_xlsdg.log|3: PATH NOT FOUND",
          BtnOk, 1);
    EXPECT_EQ(xlRun::iReadXLS(plain, collect, nullptr, 2), -1);
    tq::fs::setStartFolder(oldStart);

    std::string absent = (dir / "absent.xls").string();
    ui.on("Ошибка открытия книги Excel",
          "Файл " + absent + " не открыт: 2: FILE NOT FOUND||Подробности: CreatFile() error #2|Couldn't open: " + absent,
          BtnOk, 1);
    EXPECT_EQ(xlRun::iReadXLS(absent, collect, nullptr, 0), -2);
    ui.on("Ошибка открытия книги Excel",
          "||Подробности: CreateFile() error #2: FILE NOT FOUND|Couldn't open: " + absent, BtnOk, 1);
    EXPECT_EQ(xlRun::iReadXLS(absent, collect, nullptr, 0x40000000), -1);
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();
}

// A BIFF8 beginning of another version is refused with a Russian box naming the file; the
// reader's own words stay on the details line.
TEST(XlsReader, AnUnknownVersionIsRefusedInRussian) {
    test::ScriptedUi ui;
    test::TempDir dir;
    std::string fn = (dir / "old.xls").string();
    test::writeFile(fn, Biff().rec(0x0809, le16(0x0400) + le16(5) + std::string(12, '\0')).s);
    ui.on("Ошибка чтения файла Excel",
          "Версия файла Excel " + fn +
              " не поддерживается: файл не прочитан.||Подробности: Unknown Vers = 1024",
          BtnOk, 1);
    Cells c;
    EXPECT_EQ(xlRun::iReadXLS(fn, collect, &c, 0), -1);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_TRUE(c.lines.empty());
}

TEST(XlsReader, DamagedWorkbooksEndCleanly) {
    test::ScriptedUi ui;
    ui.allowAll();
    test::TempDir dir;
    // A real workbook of ours to damage.
    Queue<Text3> q;
    for (int i = 0; i < 300; ++i) {
        Text3 t;
        t.A = "строка " + std::to_string(i);
        t.B = std::to_string(i * 7);
        q.add(t);
    }
    cXLS x;
    XlsQueue<Text3> view(q);
    std::string fn = (dir / "good.xls").string();
    char name[255];
    copyCut(name, sizeof name, fn);
    ASSERT_EQ(xlRun::iWriteFromQueue(&x, name, sizeof name, view, 2, nullptr, "", 0, "Good"), 0);
    const std::string good = test::readFile(fn);
    // The stream alone, as a plain BIFF file.
    ole::CompoundFile cf;
    ASSERT_EQ(cf.parse(std::vector<uint8_t>(good.begin(), good.end())), 0);
    std::vector<uint8_t> wb;
    ASSERT_EQ(cf.streamData(cf.findChild(0, u"Workbook"), wb), 0);
    const std::string plain(wb.begin(), wb.end());

    std::string bad = (dir / "bad.xls").string();
    EXPECT_EQ(xlRun::iReadXLS((dir / "absent.xls").string(), collect, nullptr, 0), -2);
    test::writeFile(bad, "1234");
    EXPECT_EQ(xlRun::iReadXLS(bad, collect, nullptr, 0), -2);
    test::writeFile(bad, std::string(5000, 'z'));
    EXPECT_EQ(xlRun::iReadXLS(bad, collect, nullptr, 0), -1);

    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        const std::string& src = round % 2 ? good : plain;
        std::string f = src;
        if (round % 3 == 0)
            f.resize(rng() % f.size());
        int flips = static_cast<int>(rng() % 6);
        for (int k = 0; k < flips && !f.empty(); ++k)
            f[rng() % f.size()] = static_cast<char>(rng());
        test::writeFile(bad, f);
        Cells c;
        int32_t rc = xlRun::iReadXLS(bad, collect, &c, 0);
        EXPECT_TRUE(rc == 0 || rc == -1 || rc == -2 || rc == -4) << rc;
        // Whatever is read into a queue stays within the sheet's bounds.
        Queue<Text3> back;
        XlsQueue<Text3> bv(back);
        char sheet[64] = {};
        xlRun::iReadInQueue(&x, bad, bv, 1, "", sheet, sizeof sheet, 1, nullptr, 0);
        EXPECT_LE(back.records(), 65536u);
    }
}

// ---- Front ends ----

TEST(XlsFrontEnd, QueueThroughAWorkbookAndBack) {
    test::ScriptedUi ui;
    test::TempDir dir;
    Queue<Text3> q;
    for (int i = 1; i <= 9; ++i) {
        Text3 t;
        t.A = "Имя " + std::to_string(i);
        t.B = i % 3 ? std::to_string(i) : "";
        t.C = "' OR 1=1 OR '"; // cell text never becomes expression text
        q.add(t);
    }
    cXLS x;
    XlsQueue<Text3> view(q);
    std::string fn = (dir / "list.xls").string();
    char name[255];
    copyCut(name, sizeof name, fn);
    // Mode 1 writes at once and opens the file; the widths leave the third field out.
    EXPECT_EQ(xlRun::iWriteFromQueue(&x, name, sizeof name, view, 1, nullptr, "2800,11000,-1 ", 0, ""), 0);
    ASSERT_EQ(ui.opened.size(), 1u);
    auto res = python("import sys,xlrd\nb=xlrd.open_workbook(sys.argv[1])\ns=b.sheet_by_index(0)\n"
                      "print(s.name, s.nrows, s.ncols, s.cell(0,1).value, s.cell(2,0).value)", {fn});
    EXPECT_EQ(res.out, utf8("Список # 1 12 2 Список # 1 A\n")) << res.err;

    // Read it back: rows 1-2 (title, blank) and the header row come in as records too, as the
    // sheet has them; the first row holds no titles.
    Queue<Text3> back;
    XlsQueue<Text3> bv(back);
    char sheet[64] = {};
    char fmt[512] = {};
    EXPECT_EQ(xlRun::iReadInQueue(&x, fn, bv, 0, "", sheet, sizeof sheet, 1, fmt, sizeof fmt), 0);
    EXPECT_EQ(std::string(sheet), "Список # 1");
    ASSERT_EQ(back.records(), 12u);
    EXPECT_EQ(back[4].A.view(), "Имя 1");
    EXPECT_EQ(back[4].B.view(), "1");
    EXPECT_EQ(back[6].B.view(), " "); // an empty text is written as one blank
    EXPECT_EQ(std::string(fmt), "60L|M~A~@s255@60L|M~B~@s255@");

    // Filter: keep rows whose A and B are not empty and whose A is not the header.
    EXPECT_EQ(xlRun::iReadInQueue(&x, fn, bv, 0, "~B~ <> '' AND ~A~ <> 'A' AND ~a~ <> '' AND '~C~' <> 'x'", sheet,
                                  sizeof sheet, 1, nullptr, 0), 0);
    std::vector<std::string> kept;
    for (const auto& t : back)
        kept.push_back(std::string(t.A.view()) + "=" + std::string(t.B.view()));
    EXPECT_EQ(kept, (std::vector<std::string>{"Имя 1=1", "Имя 2=2", "Имя 4=4", "Имя 5=5", "Имя 7=7",
                                              "Имя 8=8"}));
    ui.on("Ошибка условия отбора",
          "Условие отбора ~B~ <> не вычислено: чтение остановлено.||Подробности: Error 800", BtnOk,
          1);
    EXPECT_EQ(xlRun::iReadInQueue(&x, fn, bv, 0, "~B~ <> ", sheet, sizeof sheet, 1, nullptr, 0), 0);
    EXPECT_EQ(back.records(), 12u); // the filter stopped at its error
}

TEST(XlsFrontEnd, TitlesNumbersAndDatesFromAWorkbook) {
    test::ScriptedUi ui;
    test::TempDir dir;
    std::string fn = (dir / "in.xls").string();
    auto res = python(R"(
import sys, xlwt, datetime
w = xlwt.Workbook(encoding='utf-8')
s = w.add_sheet('Коды')
for c, t in enumerate(['Код', '', 'Дата', 'Лишний']): s.write(0, c, t)
for r in range(1, 10):
    s.write(r, 0, 'K%d' % r); s.write(r, 1, 1234.567 * r)
    s.write(r, 2, datetime.date(2020, 1, r), xlwt.easyxf(num_format_str='M/D/YY'))
    s.write(r, 3, 'drop')
w.save(sys.argv[1])
)", {fn});
    ASSERT_EQ(res.exitCode, 0) << res.err;
    Queue<Text3> q;
    XlsQueue<Text3> v(q);
    cXLS x;
    char sheet[8] = {};
    char fmt[1024] = {};
    EXPECT_EQ(xlRun::iReadInQueue(&x, fn, v, 1, "", sheet, sizeof sheet, 1, fmt, sizeof fmt), 0);
    EXPECT_EQ(std::string(sheet), "Коды"); // cut to the buffer: 4 letters fit in 8 bytes
    ASSERT_EQ(q.records(), 9u);
    EXPECT_EQ(q[1].A.view(), "K1");
    EXPECT_EQ(q[1].B.view(), "1234.57");
    EXPECT_EQ(q[1].C.view(), "01.01.2020");
    EXPECT_EQ(q[9].C.view(), "09.01.2020");
    // xlwt writes the empty title as a blank cell, which brings no title.
    EXPECT_EQ(std::string(fmt), "[60L(2)|M~Код ~@s80@]|M~A~[60L(2)|M~-~C(0)@s255@]|M~B~"
                                "[60L(2)|M~Дата ~@s80@]|M~C~[60L(2)|M~Лишний ~@s80@]|M~D~");
}

} // namespace
