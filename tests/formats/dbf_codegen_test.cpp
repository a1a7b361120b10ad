// The developer texts generated from a table's structure; the generated record, pasted
// below, loads the table it was generated from.
#include "formats/dbf.h"
#include "formats/dbf_codegen.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace gen {

// Pasted from dbfGenRecord for the table of the tests below.
struct qCLW {
    // One byte longer than the C10 column, for the end of the text, so all ten stored characters
    // fit, padding blanks included.
    tq::cstring<11> KOD;
    tq::decimal<15, 2> SUM;
    // The D column is kept as its eight stored digits, 20190517, and the picture puts in the dots
    // for display.
    tq::cstring<9> DAT;
    double NOTE;
};
// "/F=" fixes type, length and decimals when the queue is written back. Without it a decimal<15,
// 2> gets a wider column: MONEY in dbf_test.cpp comes out as N17.2, not N15.2.
TQ_RECORD(qCLW, TQ_FIELD(KOD).name("KOD").picture("@s10"),
          TQ_FIELD(SUM).name("SUM/F=N15.2").picture("@n18.2b"),
          TQ_FIELD(DAT).name("DAT").picture("@p####.##.##p"),
          TQ_FIELD(NOTE).name("NOTE/F=M10.0").picture("@n18.2b"))

// List format of the columns.
constexpr const char* kqCLWFormat = "100L(2)|M~KOD~S(50)@s10@70R(2)|M~SUM~@n18.2b@40R(2)|M~DAT~@p##"
                                    "##.##.##p@70R(2)|M~NOTE~@n18.2b@";

// The field list that binds the table to qCLW in mDBF2Queue.
constexpr const char* kqCLWFields = "KOD,SUM,DAT,NOTE";

} // namespace gen

namespace {

namespace fs = std::filesystem;

// The generators end lines with CR LF, while the expected texts below are written with a bare
// "\n". Pass only such text: an existing "\r\n" would become "\r\r\n".
std::string crlf(std::string s) {
    std::string o;
    for (char c : s) {
        if (c == '\n')
            o += '\r';
        o += c;
    }
    return o;
}

class DbfCodegen : public ::testing::Test {
protected:
    void SetUp() override {
        table = dir / "t.dbf";
        // The record length 44 is typed in by hand: 1 deletion mark + 10 + 15 + 8 + 10. A changed
        // column needs a new sum, a new record line and a fresh paste into gen.
        auto r = tq::test::run(
            {"/usr/bin/python3", "-c",
             "import struct, sys\n"
             "f = [(b'KOD', b'C', 10, 0), (b'SUM', b'N', 15, 2), (b'DAT', b'D', 8, 0), (b'NOTE', "
             "b'M', 10, 0)]\n"
             "h = struct.pack('<BBBBIHH20x', 3, 119, 1, 1, 1, 32 + 32 * len(f) + 1, 44)\n"
             "d = b''.join(struct.pack('<11sc4xBB14x', n, t, l, p) for n, t, l, p in f)\n"
             "rec = b' ' + b'A1'.ljust(10) + b'12345.67'.rjust(15) + b'20190517' + b' ' * 10\n"
             "open(sys.argv[1], 'wb').write(h + d + b'\\r' + rec + b'\\x1a')\n",
             table.string()});
        // A fatal failure here or below also keeps the test body from running, so no test works on
        // a missing table.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(tq::dbfReadStructure(table.string(), st), 4);
    }
    tq::test::TempDir dir;
    fs::path table;
    // The generators take only this structure and never open the table themselves.
    tq::Queue<tq::tqDBFStruct> st;
};

TEST_F(DbfCodegen, SelectReadsEveryColumnWithDatesAsText) {
    // The path is just copied into the From line, so it need not exist. The constant 1 comes
    // first, which lets every column line start with a comma.
    EXPECT_EQ(tq::dbfGenSql(st, "C:\\data\\t.dbf"),
              crlf("Select \n"
                   "        1\n"
                   "        ,'KOD' = KOD\n"
                   "        ,'SUM' = SUM\n"
                   "        ,'DAT' = convert(varchar,DAT,104)\n"
                   "        ,'NOTE' = NOTE\n"
                   "  From C:\\data\\t.dbf\n"));
}

TEST_F(DbfCodegen, GeneratedRecordIsTheDeclarationThatLoadsTheTable) {
    std::string text = tq::dbfGenRecord(st);
    // The two constants are spliced in from gen, but the struct and its TQ_RECORD stand here as a
    // second copy: a change in the generator's output must be made in both places. The text ends
    // without a line break.
    EXPECT_EQ(text,
              crlf("struct qCLW {\n"
                   "    tq::cstring<11>        KOD;\n"
                   "    tq::decimal<15, 2>     SUM;\n"
                   "    tq::cstring<9>         DAT;\n"
                   "    double                 NOTE;\n"
                   "};\n"
                   "TQ_RECORD(qCLW,\n"
                   "          TQ_FIELD(KOD).name(\"KOD\").picture(\"@s10\"),\n"
                   "          TQ_FIELD(SUM).name(\"SUM/F=N15.2\").picture(\"@n18.2b\"),\n"
                   "          TQ_FIELD(DAT).name(\"DAT\").picture(\"@p####.##.##p\"),\n"
                   "          TQ_FIELD(NOTE).name(\"NOTE/F=M10.0\").picture(\"@n18.2b\"))\n"
                   "\n"
                   "// List format of the columns.\n"
                   "constexpr const char* kqCLWFormat = \"") +
                  gen::kqCLWFormat +
                  crlf("\";\n\n// The field list that binds the table to qCLW in mDBF2Queue.\n"
                       "constexpr const char* kqCLWFields = \"") +
                  gen::kqCLWFields + "\";");

    tq::cDBF dbf;
    tq::Queue<gen::qCLW> q;
    ASSERT_EQ(dbf.mDBF2Queue(table.string(), q, 0, 0, gen::kqCLWFields), 0);
    ASSERT_EQ(q.records(), 1u);
    EXPECT_EQ(q[1].KOD.view(), "A1        ");
    // v counts hundredths: 12345.67 is held as 1234567.
    EXPECT_EQ(q[1].SUM.v, 1234567);
    EXPECT_EQ(q[1].DAT.view(), "20190517");
    // And written back, the "/F=" options give the same columns.
    fs::path back = dir / "back.dbf";
    ASSERT_EQ(dbf.mQueue2DBF(back.string(), q), 0);
    tq::Queue<tq::tqDBFStruct> st2;
    ASSERT_EQ(tq::dbfReadStructure(back.string(), st2), 4);
    // SUM is the second column but entry 3: a Queue counts from 1, and an entry stands ahead of
    // the columns, like the browser's "Deleted", which the returned 4 leaves out.
    EXPECT_EQ(st2[3].TYPE.view(), "N");
    EXPECT_EQ(st2[3].LENGTH, 15);
    EXPECT_EQ(st2[3].P, 2);
}

TEST_F(DbfCodegen, BindLoopBindsByColumnAndConvertsDatesInTheRowLoop) {
    // KOD and SUM are bound straight to the record, while DAT arrives in DT1. Its conversion
    // therefore has to follow each mDBnextrow and precede q.add, or a row would be added with an
    // earlier row's date.
    EXPECT_EQ(tq::dbfGenBind(st), crlf("  cMSSQL.mDBcmd(sql);\n"
                                       "  if (cMSSQL.mDBsqlexec() == SUCCEED) {\n"
                                       "    while (cMSSQL.mDBresults() == SUCCEED) {\n"
                                       "      if (cMSSQL.mDBcmdrow() == FAIL) continue;\n"
                                       "      cMSSQL.mDBbind_Str(1, qCLW.KOD);\n"
                                       "      cMSSQL.mDBbind_Real(2, qCLW.SUM);\n"
                                       "      cMSSQL.mDBbind_DateTime(3, DT1, sizeof(DT1));\n"
                                       "      while (cMSSQL.mDBnextrow() != NO_MORE_ROWS) {\n"
                                       "          qCLW.DAT = cMSSQL.mDI2Date(DT1);\n"
                                       "\n"
                                       "          q.add(qCLW);\n"
                                       "      }\n"
                                       "    }\n"
                                       "  }\n"));
}

TEST_F(DbfCodegen, SavingSaysWhereItWentOrThatItFailed) {
    tq::test::ScriptedUi ui;
    ui.on("Файл сохранен", "||Подробности: Saved to ", tq::BtnOk, 1);
    ui.on("Ошибка записи файла", " не записан.||Подробности: Error WriteFile |", tq::BtnOk, 1);
    fs::path ok = dir / "zn_DBF2SQL.txt";
    EXPECT_EQ(tq::dbfSaveGenerated(ok.string(), "x\r\n"), 0);
    // The text reaches the file byte for byte, with its CR LF neither doubled nor cut.
    EXPECT_EQ(tq::test::readFile(ok), "x\r\n");
    // The directory "missing" is never made, so the file cannot be created.
    EXPECT_EQ(tq::dbfSaveGenerated((dir / "missing" / "f.txt").string(), "x"), -1);
    // One box per call: success is announced as well as failure.
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].text,
              "Файл сохранен: " + ok.string() + "||Подробности: Saved to " + ok.string());
}

} // namespace
