// The workplace's day on a generated sample day: the tree and its summaries, the checks
// against the statements, the lists of the day tabs, the history of a message, the day index
// (checked by Python and xmllint), its cache and a message of another day read through it.
#include "platform/clock.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "test_types.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/ed_history.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace.h"
#include "ufebs/workplace/workplace_day.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tq {
namespace {

namespace fsys = std::filesystem;

int32_t kDay() {
    return dateFromYmd(2026, 3, 5);
}

struct WorkplaceDayRegistered {
    WorkplaceDayRegistered() {
        assembleUfebsTypes();
        test::registerWorkplaceTestTypes();
        registerUfebsWorkplace();
    }
};
const WorkplaceDayRegistered workplaceDayRegistered;

struct TreeDay {
    test::TempDir dir;
    fsys::path folder = dir / "vp2603" / "05";
    cUFEBC u;
    TreeDay() {
        const auto r = test::run(
            {"/usr/bin/python3", test::sourceDir() + "/tests/data/ufebs_workplace/make_tree_day.py",
             dir.str()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        u.INIFILE = ini();
        u.mInit();
        u.mReadINI();
    }
    std::string ini() const { return (dir / "zn_UFEBC.ini").string(); }
    int load() { return WorkplaceDay(u).mLoadButton(kDay(), {}); }
    cED_Tree& tree() { return edTree(u); }
    std::vector<std::string> log(int level) {
        std::vector<std::string> v;
        for (const auto& l : *u.PQTRACE)
            if (l.ERROR == level)
                v.push_back(l.SZDESC.str());
        return v;
    }
    std::string index() const { return (folder / "ED_20260305.lst").string(); }
};

// A tree row as one line: level, group, session, text, amount, count text, end time.
std::string line(const tqURow& r) {
    return std::to_string(r.LEVEL) + "|" + std::to_string(r.STAT) + "|" +
           std::to_string(r.LSESSIONID) + "|" + r.STR.str() + "|" + r.RSUM.text() + "|" +
           r.SZNAMECLIENT.str() + (r.ULEVEL == 2 ? "|" + r.SZNAMECA.str() : "");
}

TEST(WorkplaceDay, TheTreeGroupsTheDayByOutcomeAndSession) {
    TreeDay d;
    // One more confirmation of ED101 1, later and in session 3, but debited on the day before:
    // never the payment's on this day.
    test::writeFile(d.folder / "ED206_50.xml",
                    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                    "<ED206 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"50\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" "
                    "Acc=\"30101810400000000999\" BICCorr=\"044525000\" Sum=\"150000\" "
                    "DC=\"2\" TransDate=\"2026-03-05\" TransTime=\"11:00:00\">"
                    "<AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-05\"/><EDRefID EDNo=\"1\" "
                    "EDDate=\"2026-03-05\" EDAuthor=\"4583001999\"/>"
                    "<ProcessingDetails DebitDate=\"2026-03-04\"><Session><SessionID>3</SessionID>"
                    "</Session></ProcessingDetails></ED206>\r\n");
    ASSERT_EQ(d.load(), 0);
    std::vector<std::string> got;
    for (const tqURow& r : d.tree().PQU)
        got.push_back(r.ULEVEL == 3 ? std::to_string(r.LEVEL) + "|" + std::to_string(r.STAT) + "|" +
                                          std::to_string(r.LSESSIONID) + "|" + r.STR.str() + "|" +
                                          r.RSUM.text()
                                    : line(r));
    const std::vector<std::string> want = {
        "1|1|0|Поступило|4800.00|Кол-во: 5",
        "-2|1|2|Рейс 2|2000.00|Кол-во: 2|12:00:00",
        "3|1|2|1|1500.00",
        "3|1|2|3|500.00",
        "-2|1|4|Касса|100.00|Кол-во: 1|",
        "3|1|4|77|100.00",
        "-2|1|5|Рейс 5|2700.00|Кол-во: 2|16:30:00",
        "3|1|5|2|2000.00",
        "3|1|5|4|700.00",
        "1|2|0|Списано|300.00|Кол-во: 1",
        "-2|2|2|Рейс 2|300.00|Кол-во: 1|12:00:00",
        "3|2|2|101|300.00",
        "1|14|0|Отбракованный |250.00|Кол-во: 1",
        "-2|14|2|Рейс 2|250.00|Кол-во: 1|12:00:00",
        "3|14|2|102|250.00",
    };
    EXPECT_EQ(got, want);
    // The document rows carry the payment's columns; a refused one its diagnostic.
    const tqURow& doc = d.tree().PQU[3];
    EXPECT_EQ(doc.SZNAMECLIENT.view(), "АО Получатель 1");
    EXPECT_EQ(doc.SZNAMECA.view(), "ООО Плательщик 1");
    EXPECT_EQ(doc.DC, 2);
    EXPECT_EQ(d.tree().RQSUM[1].text(), "4800.00");
    EXPECT_EQ(d.tree().RQSUM[2].text(), "300.00");
    // The ED206 debited on the day before is passed over with its line.
    const auto warnings = d.log(4);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "Текущая дата 05.03.2026 не равна q206.gProcessingDetails.DebitDate "
                        "04.03.2026. Пропускаем EDAuthor = 4583001999 EDDate = 05.03.2026 EDNo = 1"),
              warnings.end());
}

TEST(WorkplaceDay, TotalsSessionsAndTheChecksAgainstTheStatements) {
    TreeDay d;
    ASSERT_EQ(d.load(), 0);
    // Opening balance and turnovers of the final statement; the tree's groups then set the
    // credits and debits, and SUM 5 is what the documents leave.
    EXPECT_EQ(d.u.SUM[0].text(), "10000.00");
    EXPECT_EQ(d.u.SUM[1].text(), "4800.00");
    EXPECT_EQ(d.u.SUM[2].text(), "300.00");
    EXPECT_EQ(d.u.SUM[3].text(), "14500.00");
    EXPECT_EQ(d.u.SUM[4].text(), "14500.00");
    // The statements on the bank's account with a session; the other account's is left out.
    EXPECT_EQ(d.u.SZRACE.view(), "2,5");
    // The statement's own credit turnover (4000.00), not the tree's, meets the documents.
    const auto lv33 = d.log(33);
    ASSERT_EQ(lv33.size(), 1u);
    EXPECT_EQ(lv33[0], "Сумма прихода по выписке и сумма по документам расходятся на -800.00 = "
                       "4000.00 - 4800.00");
    // The refused payment is not in the final statement, but an ED207 entry names it.
    const auto lv0 = d.log(0);
    EXPECT_NE(std::find(lv0.begin(), lv0.end(), "Выверка с окончательной выпиской"), lv0.end());
    EXPECT_TRUE(std::any_of(lv0.begin(), lv0.end(), [](const std::string& l) {
        return l.rfind("Документ с EDAuthor=4525999000, EDDate=2026-03-05, EDNo=102 04", 0) == 0;
    })) << ::testing::PrintToString(lv0);
    EXPECT_TRUE(d.log(1).empty());
    EXPECT_EQ(d.u.PQERROR->records(), 1u);
    // Marks on the payments: direction and the confirming ED206.
    for (const tqED1__& e : *d.u.PQED1__) {
        if (e.EDNO == 1) {
            EXPECT_EQ(e.GED206.EDNO, 10);
        }
    }
}

TEST(WorkplaceDay, SummariesAndTheListsOfTheDayTabs) {
    TreeDay d;
    ASSERT_EQ(d.load(), 0);
    cED_Tree& t = d.tree();
    // "Поступления/Списания": one row per ED206'd payment plus the uncredited incoming one.
    std::vector<std::string> sv;
    const Queue<tqURow> svRows = t.PQSV.rows(d.u);
    for (const tqURow& r : svRows) {
        sv.push_back(std::to_string(r.LEVEL) + "|" + r.STR.str() + "|" + r.RSUM.text() + "|" +
                     r.SZNAMECLIENT.str());
        // Every row carries its group's style; a document row points at the payment it is.
        EXPECT_EQ(r.LSTYLE1, r.STAT);
        EXPECT_EQ(r.LSTYLE8, r.STAT);
        if (r.LEVEL == 2) {
            const tqED1__* p = d.u.PQED1__->get(static_cast<std::size_t>(r.EDPTR));
            ASSERT_NE(p, nullptr) << r.STR.str();
            EXPECT_EQ(p->EDNO, r.EDNO);
            EXPECT_EQ(r.SZDEST.view(), p->PURPOSE.view());
        }
    }
    ASSERT_EQ(t.PQSV.records(), svRows.records());
    EXPECT_EQ(sv, (std::vector<std::string>{
                      "1|Поступления|4700.00|Кол-во: 4", "2|3|500.00|АО Получатель 3",
                      "2|4|700.00|АО Получатель 4", "2|1|1500.00|АО Получатель 1",
                      "2|2|2000.00|АО Получатель 2", "1|Списания|300.00|Кол-во: 1",
                      "2|101|300.00|ООО Плательщик 101"}))
        << ::testing::PrintToString(sv);
    // "PEPD": the two payment packets, the bank's own answered by its ED205.
    ASSERT_EQ(t.PQRNP.records(), 2u);
    const tqPEPDRow& own = t.PQRNP[1].EDNO == 900 ? t.PQRNP[1] : t.PQRNP[2];
    EXPECT_EQ(own.INOUT, 2);
    EXPECT_EQ(own.REPLYEDTYPE.view(), "205");
    EXPECT_EQ(own.CTRLCODE.view(), "30");
    // "по Банкам": the three mode headers, the payer banks under "ДОП".
    ASSERT_GE(t.PQNOP.records(), 3u);
    EXPECT_EQ(t.PQNOP[1].STR.view(), "НОП");
    // Statements: account, kind, session rows.
    std::vector<std::string> vip;
    for (const tqVIP& r : t.PQVIP)
        vip.push_back(std::to_string(r.LLEVEL) + "|" + r.SZSTR.str() + "|" + r.SZDESC.str());
    // Another account with session 3, then the bank's: final (session 0), sessions 2 and 5.
    ASSERT_EQ(vip.size(), 9u) << ::testing::PrintToString(vip);
    EXPECT_EQ(vip[0], "1|30101.810.0.0000.0000111|");
    EXPECT_EQ(vip[3], "1|30101.810.4.0000.0000999|Корр. счет");
    EXPECT_EQ(vip[5], "3|Рейс 0|");
    EXPECT_EQ(vip[8], "3|Рейс 5|");
    // "ГИС-ГМП": the bank's payment into a budget account.
    ASSERT_EQ(t.QGISGMP.records(), 2u);
    EXPECT_EQ(t.QGISGMP[1].STR.view(), "Кол-во 1");
    EXPECT_EQ(t.QGISGMP[2].STR.view(), "40101");
    // "На оплату": three orders and the ED274 on one of them, read through its type's table.
    std::size_t orders = 0, notices = 0;
    for (const tq113_114& r : t.PQ113_114) {
        orders += r.SZTYPE.view() == "113" || r.SZTYPE.view() == "114";
        if (r.SZTYPE.view() == "274") {
            ++notices;
            EXPECT_EQ(r.SZTYPE_DESC.view(), "Уведомление из банка");
            EXPECT_EQ(r.ORDER_EDNO, 20);
        }
    }
    EXPECT_EQ(orders, 3u);
    EXPECT_EQ(notices, 1u);
}

TEST(WorkplaceDay, HistoryOfAPaymentAndOfAnotherMessage) {
    TreeDay d;
    ASSERT_EQ(d.load(), 0);
    EdHistory h(d.u);
    Queue<tqEDLog> log;
    gEDRef ref;
    ref.EDNO = 101;
    ref.EDDATE = kDay();
    ref.EDAUTHOR = "4525999000";
    ASSERT_EQ(h.mGetEPDHistory(ref, log), 0);
    std::vector<std::string> rows;
    for (const tqEDLog& r : log)
        rows.push_back(r.ED_TYPE.str() + "|" + r.STR.str());
    auto has = [&](const std::string& s) {
        return std::find(rows.begin(), rows.end(), s) != rows.end();
    };
    EXPECT_TRUE(has("ED101|Создан")) << ::testing::PrintToString(rows);
    EXPECT_TRUE(has("ED206|ED206 Списано"));
    EXPECT_TRUE(has("TransInfo|TransInfo в окончательной выписке"));
    EXPECT_TRUE(has("ED211|ED211 Окончательная выписка"));
    // The packet's answer: the ED205 on packet 900.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [](const std::string& s) { return s.rfind("ED205|", 0) == 0; }));
    // Any other message: received, then its ED208 read through the type's table.
    ref.EDNO = 22;
    ref.EDAUTHOR = "4583001999";
    ASSERT_EQ(h.mGetEDHistory(ref, log), 0);
    ASSERT_EQ(log.records(), 2u);
    EXPECT_EQ(log[1].STR.view(), "Поступил в банк");
    EXPECT_EQ(log[2].ED_TYPE.view(), "ED208");
    EXPECT_NE(log[2].STR.str().find("Уведомление принято"), std::string::npos);
    ref.EDNO = 999;
    EXPECT_EQ(h.mGetEDHistory(ref, log), -2);
    EXPECT_TRUE(log.empty());
    // A payment whose file is not among the day's: the box says so in Russian, the Part's text
    // kept after the details, and the history stays empty.
    ref.EDNO = 101;
    ref.EDAUTHOR = "4525999000";
    tqED1__* pay = nullptr;
    for (tqED1__& p : *d.u.PQED1__)
        if (p.EDNO == 101 && p.EDAUTHOR.view() == "4525999000")
            pay = &p;
    ASSERT_NE(pay, nullptr);
    pay->GFILEPOS.ID = 999;
    test::ScriptedUi ui;
    ui.on("Прохождение документа", "история не построена.||Подробности: File not found. ID = 999",
          BtnOk, 1);
    EXPECT_EQ(h.mGetEPDHistory(ref, log), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

TEST(WorkplaceDay, TheIndexHoldsEveryMessageOnceInFixedColumns) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    TreeDay d;
    ASSERT_EQ(d.load(), 0);
    const auto r =
        test::run({"/usr/bin/python3",
                   test::sourceDir() + "/tests/data/ufebs_workplace/check_index.py", d.index()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // One line per registration that is not a copy.
    std::size_t first = 0;
    for (const tqEDDay* e : d.u.PQED->ordered())
        first += e->FCOPY == 0;
    EXPECT_LT(first, d.u.PQED->records()); // the sample's copy of ED101 1
    EXPECT_EQ(r.out, "lines " + std::to_string(first) + "\n");
    // The index read back gives the same entries, sorted by key.
    std::vector<tqEDDay> back;
    ASSERT_EQ(DayIndex(d.u).mLoadDayIndex(kDay(), back), 0);
    EXPECT_EQ(back.size(), first);
    EXPECT_TRUE(std::is_sorted(back.begin(), back.end(), [](const tqEDDay& a, const tqEDDay& b) {
        return std::tie(a.EDAUTHOR, a.EDDATE, a.EDNO) < std::tie(b.EDAUTHOR, b.EDDATE, b.EDNO);
    }));
    // A line's columns: a long author is cut at 10, a nine-digit number fills its columns.
    tqEDDay e;
    e.EDDATE = kDay();
    e.EDAUTHOR = "45259990001";
    e.EDNO = 123456789;
    e.SZTYPE = "ED101";
    EXPECT_EQ(DayIndex::formatLine(e, "/x/f.xml"),
              "05.03.2026 4525999000 123456789 ED101           /x/f.xml\r\n");
    const tqEDDay p =
        DayIndex::parseLine("05.03.2026 4525999000 123456789 ED101           /x/f.xml");
    EXPECT_EQ(p.EDNO, 123456789);
    EXPECT_EQ(p.EDAUTHOR.view(), "4525999000");
    EXPECT_EQ(p.GFILEPOS.SZFN.view(), "/x/f.xml");
}

TEST(WorkplaceDay, AFailedIndexWriteKeepsTheOldOneAndTheCacheFollowsTheFile) {
    TreeDay d;
    ASSERT_EQ(d.load(), 0);
    const std::string name = d.index();
    const std::string before = test::readFile(name);
    ASSERT_FALSE(before.empty());
    std::vector<tqEDDay> list;
    ASSERT_EQ(DayIndex(d.u).mLoadDayIndex(kDay(), list), 0);
    const std::size_t n = list.size();
    // Same size, another time: read again (a line dropped and a padded one in its place).
    std::string changed = before;
    const std::size_t cut = changed.find("\r\n") + 2;
    changed = std::string(cut, ' ').substr(0, cut - 2) + "\r\n" + changed.substr(cut);
    test::writeFile(name, changed);
    fsys::last_write_time(name, fsys::last_write_time(name) + std::chrono::hours(1));
    ASSERT_EQ(DayIndex(d.u).mLoadDayIndex(kDay(), list), 0);
    EXPECT_EQ(list.size(), n); // the blank line reads as an empty entry
    EXPECT_TRUE(
        std::any_of(list.begin(), list.end(), [](const tqEDDay& e) { return e.EDNO == 0; }));
    // The index's place taken by a folder: the write fails, says so and leaves it.
    fsys::remove(name);
    fsys::create_directory(name);
    EXPECT_EQ(DayIndex(d.u).mSaveDayIndex(), -1);
    EXPECT_TRUE(fsys::is_directory(name));
    const auto lv1 = d.log(1);
    ASSERT_FALSE(lv1.empty());
    EXPECT_NE(lv1.back().find("Список ED не сохранен в "), std::string::npos);
    fsys::remove(name);
    // A file in place and a write that works replaces it whole.
    test::writeFile(name, "old\r\n");
    EXPECT_EQ(DayIndex(d.u).mSaveDayIndex(), 0);
    EXPECT_EQ(test::readFile(name), before);
}

TEST(WorkplaceDay, APaymentOfAnotherDayIsReadThroughItsIndex) {
    TreeDay d;
    ASSERT_EQ(d.load(), 0);
    // Another object whose loaded day is not that day: no instance, the index answers.
    cUFEBC other;
    other.INIFILE = d.ini();
    other.mInit();
    other.mReadINI();
    other.SZCODE = d.u.SZCODE.view();
    other.LDATE = dateFromYmd(2026, 3, 6);
    tqED1__ rec;
    DayInstances inst(other);
    EXPECT_EQ(inst.mFindED_ByRefInDay("4583001999", kDay(), 2, 1, rec), 0);
    EXPECT_EQ(rec.EDNO, 2);
    EXPECT_EQ(rec.SUM.text(), "2000.00");
    EXPECT_EQ(other.PQUFEBC->records(), 0u); // nothing was loaded
    EXPECT_EQ(inst.mFindED_ByRefInDay("4583001999", kDay(), 77777, 1, rec), -1);
    // Loading the day as an instance, then the instance answers; a non-payment is refused.
    EXPECT_EQ(inst.mLoadDayInstance(kDay(), -1), 0);
    ASSERT_EQ(other.PQUFEBC->records(), 1u);
    EXPECT_EQ((*other.PQUFEBC)[1].LSTATUS, 1);
    EXPECT_EQ(inst.mFindED_ByRefInDay("4583001999", kDay(), 3, 1, rec), 0);
    EXPECT_EQ(rec.EDNO, 3);
    EXPECT_EQ(inst.mFindED_ByRefInDay("4583001999", kDay(), 22, 1, rec), -2);
    // The workplace entry the other libraries use.
    std::vector<tqEDDay> idx;
    EXPECT_EQ(UfebsWorkplace::bound()->loadDayIndex(other, kDay(), idx), 0);
    EXPECT_FALSE(idx.empty());
    EXPECT_EQ(UfebsWorkplace::bound()->loadDayIndex(other, dateFromYmd(2026, 3, 9), idx), 254);
    EXPECT_TRUE(idx.empty());
}

TEST(WorkplaceDay, EditionRangesFollowTheDay) {
    cUFEBC u;
    u.mInit();
    WorkplaceDay::mSetEDNoRanges(u, dateFromYmd(2015, 9, 27));
    EXPECT_EQ(u.LMAXEDNO_TU, 899999);
    EXPECT_EQ(u.LMINEDNO_COS, 1);
    WorkplaceDay::mSetEDNoRanges(u, dateFromYmd(2015, 9, 28));
    EXPECT_EQ(u.LMAXEDNO_TU, 599999999);
    EXPECT_EQ(u.LMINEDNO_COS, 800000000);
    EXPECT_EQ(u.LMAXEDNO_COS, 999999999);
}

TEST(WorkplaceDay, ToolPrintsTheTreeAndTheIndexAndFailsWhenItCannot) {
    TreeDay d;
    auto r = test::tqtool({"day-load", "--ini", d.ini(), "--date", "2026-03-05", "--tree", "U"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(test::utf8(u8"== tree U\nSTR\tLEVEL")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(test::utf8(u8"Поступило\t1\t")), std::string::npos);
    EXPECT_NE(r.out.find("race\t2,5\n"), std::string::npos);
    r = test::tqtool({"day-load", "--ini", d.ini(), "--date", "2026-03-05", "--dump", "index"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("== index\n" + d.index() + "\n05.03.2026 "), std::string::npos) << r.out;
    // An unknown list, and a day without a folder for its index.
    r = test::tqtool({"day-load", "--ini", d.ini(), "--date", "2026-03-05", "--tree", "XYZ"});
    EXPECT_NE(r.exitCode, 0);
    r = test::tqtool({"day-load", "--ini", d.ini(), "--date", "2026-04-07", "--dump", "index"});
    EXPECT_NE(r.exitCode, 0);
}

// Probe and answer types as small records, filled straight into the day's lists.
struct gProbe {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    int32_t FILEID = 0;
};
struct gAnswer {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<3> RESULTCODE;
    cstring<64> SZRESULTCODE;
    int32_t RECEIPTDATE = 0;
    gEDRef GEDREFID;
    int32_t FILEID = 0;
};
const EdTable& tProbe() {
    static const EdTable t = [] {
        EdTable x = edTable<gProbe>("ED499", {ED_ROW(gProbe, EDNO, "EDNo", Whole).F(),
                                              ED_ROW(gProbe, EDDATE, "EDDate", Date).F(),
                                              ED_ROW(gProbe, EDAUTHOR, "EDAuthor", Text).F()});
        x.fileIdOffset = static_cast<long>(offsetof(gProbe, FILEID));
        return x;
    }();
    return t;
}
const EdTable& tAnswerRef() {
    static const EdTable t = edTable<gEDRef>(
        "EDRefID", {ED_ROW(gEDRef, EDNO, "EDNo", Whole), ED_ROW(gEDRef, EDDATE, "EDDate", Date),
                    ED_ROW(gEDRef, EDAUTHOR, "EDAuthor", Text)});
    return t;
}
const EdTable& tAnswer() {
    static const EdTable t = [] {
        EdTable x =
            edTable<gAnswer>("ED408", {ED_ROW(gAnswer, EDNO, "EDNo", Whole).F(),
                                       ED_ROW(gAnswer, EDDATE, "EDDate", Date).F(),
                                       ED_ROW(gAnswer, EDAUTHOR, "EDAuthor", Text).F(),
                                       ED_ROW(gAnswer, RESULTCODE, "ResultCode", Text),
                                       ED_ROW(gAnswer, SZRESULTCODE, "ResultText", Text),
                                       ED_ROW(gAnswer, RECEIPTDATE, "ReceiptDate", Date),
                                       ED_BLOCK(gAnswer, GEDREFID, "EDRefID", tAnswerRef())});
        x.fileIdOffset = static_cast<long>(offsetof(gAnswer, FILEID));
        return x;
    }();
    return t;
}

TEST(WorkplaceDay, SedProbesTakeTheirStatusFromTheirAnswers) {
    edRegistry().add(edTypeOf<gProbe>("ED499", 499, tProbe()));
    edRegistry().add(edTypeOf<gAnswer>("ED408", 408, tAnswer()));
    cUFEBC u;
    u.mInit();
    u.SZUISSED = "4583001000";
    auto probe = [&](int32_t no, const char* author) {
        gProbe p;
        p.EDNO = no;
        p.EDDATE = kDay();
        p.EDAUTHOR = author;
        u.PQ("ED499")->add(&p);
    };
    probe(1, "4525999000"); // answered, accepted
    probe(2, "4583001000"); // from the department, refused
    probe(3, "4525999000"); // no answer
    auto answer = [&](int32_t no, int32_t to, const char* code) {
        gAnswer a;
        a.EDNO = no;
        a.EDDATE = kDay();
        a.EDAUTHOR = "4583001999";
        a.RESULTCODE = code;
        a.SZRESULTCODE = "Результат";
        a.GEDREFID.EDNO = to;
        a.GEDREFID.EDDATE = kDay();
        a.GEDREFID.EDAUTHOR = to == 2 ? "4583001000" : "4525999000";
        u.PQ("ED408")->add(&a);
    };
    answer(11, 1, "1");
    answer(12, 2, "2");
    answer(13, 77, "1"); // answers nothing listed: no row
    cED_Tree& t = edTree(u);
    t.mFillListSED();
    std::vector<std::string> rows;
    for (const tqSED& r : t.PQSED)
        rows.push_back(std::to_string(r.LLEVEL) + "|" + r.SZSTR.str() + "|" + r.SZEDTYPE.str() +
                       "|" + r.SZCONTENT.str() + "|" + r.SZSTATUS.str() + "|" +
                       std::to_string(r.LICON));
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "1|Зонд|ED499|В СЭД|Завершен|2", "2|Ответ|ED408|Результат|Завершен|3",
                        "1|Зонд|ED499|Из СЭД|Отвергнут|1", "2|Ответ|ED408|Результат|Отвергнут|4",
                        "1|Зонд|ED499|В СЭД|Новый|1"}))
        << ::testing::PrintToString(rows);
    // The style of a main row's text column carries its status plus ten.
    EXPECT_EQ(t.PQSED[1].LSTYLE01, 13);
    EXPECT_EQ(t.PQSED[2].LSTYLE01, 3);
}

} // namespace
} // namespace tq
