// The summary of customs declarations: its period, the marks of the list, the placeholders of
// what is not built, and the workbook read back by python3-xlrd.
#include "exchange/core/journal_fixture.h"
#include "platform/clock.h"
#include "platform/fixed_clock.h"
#include "regulators/customs/declarations/gtd_summary.h"

namespace tq {
namespace {

// Checks the customs declaration summary over a journal fixture. Each test builds its own
// cExdGtdSummary on exd, puts rows into its list by hand where it needs them, and runs the
// operation under test. In the query test the message boxes get scripted replies and are counted
// too. The workbook test goes outside the program, with Python printing the written file back as
// text.
struct GtdSummary : test::JournalFixture {};

TEST_F(GtdSummary, PeriodRunsFromTheFirstOfJanuaryToToday) {
    FixedClock clock(epochFromLocal(dateFromYmd(2019, 3, 15), clockFromHms(12, 0, 0)));
    setClock(&clock);
    cExdGtdSummary s(*exd);
    // The constructor has already taken the period, so the clock can go at once; it is a local and
    // must not stay installed after the test.
    setClock(nullptr);
    EXPECT_EQ(s.period.FROMDATE, dateFromYmd(2019, 1, 1));
    EXPECT_EQ(s.period.TODATE, dateFromYmd(2019, 3, 15));
    EXPECT_EQ(s.fromDay(), "Вторник");
    EXPECT_EQ(s.toDay(), "Пятница");
}

// Message codes 1, 2 and 4: only the third row has a gap; a receipt beginning with "E" is
// marked; the placeholder comes first.
TEST_F(GtdSummary, QueryMarksGapsAndRefusedReceipts) {
    cExdGtdSummary s(*exd);
    // Two replies, because query runs twice and shows its box even for the empty list; the box of
    // fillClients makes the three counted below.
    ui.on("Запрос", "Заглушка 4", BtnOk, 2);
    s.query();
    EXPECT_EQ(s.rows, 0);
    for (const auto& [code, kvt] : {std::pair{"DT__0000000001", "FT1"},
                                    {"DT__0000000002", "ET2"},
                                    {"DT__0000000004", "FT4"}}) {
        tqGtdSummaryRow r;
        r.SZOKUD = code;
        r.SZKVT = kvt;
        s.list.add(r);
    }
    s.query();
    EXPECT_EQ(s.rows, 3);
    EXPECT_EQ(s.list[1].LSTYLE, 0);
    EXPECT_EQ(s.list[2].LSTYLE, 0);
    EXPECT_EQ(s.list[3].LSTYLE, 1);
    EXPECT_EQ(s.list[2].LSTYLE2, 1);
    EXPECT_EQ(s.list[1].LSTYLE2, 0);
    ui.on("Заполнить поля ПС, ТД, Клиент", "Заглушка 5", BtnOk, 1);
    s.fillClients();
    EXPECT_EQ(ui.boxes().size(), 3u);
}

TEST_F(GtdSummary, WorkbookReadsBackInXlrd) {
    if (!test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "python3 missing";
    cExdGtdSummary s(*exd);
    tqGtdSummaryRow r;
    r.ID = 7;
    r.SZOKUD = "DT__0000000001";
    // Cyrillic and quotation marks show whether the client's name survives the trip into the
    // workbook and back.
    r.SZCLIENT = "ООО \"Ромашка\"";
    s.list.add(r);
    ASSERT_EQ(s.excel(2), 0);
    const auto book = dir / "Reports" / "ZN_Rep_GTD.xls";
    ASSERT_TRUE(std::filesystem::exists(book));
    test::RunResult x =
        test::run({"/usr/bin/python3", "-c",
                   "import sys,xlrd\nb=xlrd.open_workbook(sys.argv[1])\ns=b.sheet_by_index(0)\n"
                   "print(s.name)\nfor r in range(s.nrows):\n"
                   "    print('|'.join(str(v) for v in s.row_values(r)))\n",
                   book.string()});
    ASSERT_EQ(x.exitCode, 0) << x.out << x.err;
    EXPECT_NE(x.out.find(test::utf8(u8"ГТД")), std::string::npos) << x.out;
    EXPECT_NE(x.out.find("DT__0000000001"), std::string::npos) << x.out;
    EXPECT_NE(x.out.find(test::utf8(u8"ООО \"Ромашка\"")), std::string::npos) << x.out;
}

} // namespace
} // namespace tq
