// The ED274 report: the rows of "На оплату" completed with the order an ED273 of an earlier day
// carried (read through that day's index), the missing ED273 of the loaded day said to the
// operator, the report rendered to PDF and read back by pdftotext, and the ED274 view's print
// reaching the same report.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ui/report_render.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/ed274_report.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_print.h"

#include <gtest/gtest.h>

#include <map>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tq {
namespace {

int32_t day1() {
    return dateFromYmd(2017, 9, 20);
}
int32_t day2() {
    return dateFromYmd(2017, 9, 21);
}

class Ed274ReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool assembled = (assembleUfebs(), true);
        (void)assembled;
    }
    void SetUp() override {
        ui.allowAll();
        const auto r = test::run(
            {"/usr/bin/python3", test::sourceDir() + "/tests/data/ufebs_ed274_days.py", dir.str()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The earlier day loaded once, its index written.
        auto first = open();
        ASSERT_EQ(DayBase(*first).mLoadDay(day1()), 0);
        ASSERT_EQ(DayIndex(*first).mSaveDayIndex(), 0);
        u = open();
        ASSERT_EQ(DayBase(*u).mLoadDay(day2()), 0);
        ui.clear();
    }
    std::unique_ptr<cUFEBC> open() {
        auto d = std::make_unique<cUFEBC>();
        d->INIFILE = (dir / "zn_UFEBC.ini").string();
        d->mInit();
        d->mReadINI();
        return d;
    }
    static gEDRef key(int32_t no) {
        gEDRef k;
        k.EDNO = no;
        k.EDDATE = day2();
        k.EDAUTHOR = "4525999000";
        return k;
    }
    test::ScriptedUi ui;
    test::TempDir dir;
    std::unique_ptr<cUFEBC> u;
};

const tq113_114* row(const cED_Tree& t, int32_t no) {
    for (const tq113_114& r : t.PQ113_114)
        if (r.SZTYPE.view() == "274" && r.EDNO == no)
            return &r;
    return nullptr;
}

TEST_F(Ed274ReportTest, RowsTakeTheOrderFromAnEarlierDaysED273) {
    cED_Tree t;
    t.mInit(*u);
    ASSERT_EQ(t.mFillList113_114(), 0);
    const tq113_114* a = row(t, 41);
    const tq113_114* b = row(t, 42);
    const tq113_114* c = row(t, 43);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->EDTYPE, 114);
    EXPECT_EQ(a->SUM.text(), "300.00");
    EXPECT_EQ(a->SZPAYER.view(), "Третий плательщик");
    EXPECT_EQ(a->SZPAYEE.view(), "Взыскатель");
    EXPECT_EQ(a->SZTYPE_DESC.view(), "Уведомление в банк");
    EXPECT_EQ(b->EDTYPE, 113);
    EXPECT_EQ(b->SUM.text(), "500.00");
    EXPECT_EQ(b->SZPAYER.view(), "Первый плательщик");
    // The ED273 the third names is of the loaded day and not in it: said once; its order the
    // reader took from the earlier day's index by its EDRefID.
    EXPECT_EQ(c->EDTYPE, 113);
    EXPECT_EQ(c->SZPAYER.view(), "Первый плательщик");
    int said = 0;
    for (const test::Box& box : ui.boxes())
        said += box.text == "ED273 не найдено в текущем дне.|Загрузите день и попробуйте еще раз.";
    EXPECT_EQ(said, 1) << ui.transcript();
}

// The reader takes the order an ED274 answers from the day index of the order's date: the
// earlier day's ED114 and ED113 with their names, by EDRefID; an order no index names leaves it
// empty.
TEST_F(Ed274ReportTest, ReaderTakesTheOrderFromTheDayIndex) {
    EdDayList* l = u->PQ("ED274");
    ASSERT_TRUE(l);
    std::map<int32_t, const gED274*> by;
    for (std::size_t i = 1; i <= l->records(); ++i) {
        const auto* e = static_cast<const gED274*>(l->at(i));
        by[e->EDNO] = e;
    }
    ASSERT_TRUE(by.count(41) && by.count(42) && by.count(43));
    EXPECT_EQ(by[41]->GED11_.ED_TYPE, 114);
    EXPECT_EQ(by[41]->GED11_.EDNO, 303);
    EXPECT_EQ(by[41]->GED11_.PAYERNAME.view(), "Третий плательщик");
    EXPECT_EQ(by[41]->GED11_.SUM.text(), "300.00");
    EXPECT_TRUE(by[41]->GED11_.SZBUFFER);
    EXPECT_EQ(by[42]->GED11_.ED_TYPE, 113);
    EXPECT_EQ(by[42]->GED11_.PAYERNAME.view(), "Первый плательщик");
    EXPECT_EQ(by[43]->GED11_.ED_TYPE, 113);
    EXPECT_EQ(by[43]->GED11_.EDNO, 301);
    // Read again with EDRefID naming an order no index holds: left empty, the record kept.
    gED274 again = *by[41];
    again.GEDREFID.EDNO = 999;
    const EdTable& t = *edRegistry().find("ED274")->table;
    const EdField* f = nullptr;
    for (const EdField& x : t.fields)
        if (std::string_view(x.label) == "GEDREFID")
            f = &x;
    ASSERT_TRUE(f && f->after);
    f->after(*u, &again);
    EXPECT_EQ(again.GED11_.EDNO, 0);
    EXPECT_FALSE(again.GED11_.SZBUFFER);
    EXPECT_EQ(again.EDNO, 41);
    EXPECT_EQ(edValueText(t, by[41], "GED11_/ED_TYPE"), "114");
}

TEST_F(Ed274ReportTest, ReportPrintsTheNoticeWithItsOrderToPdf) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    // The order of notice 41 came in a PacketEID: the report names the packet.
    EdDayList* l274 = u->PQ("ED274");
    ASSERT_TRUE(l274);
    for (std::size_t i = 1; i <= l274->records(); ++i)
        if (auto* e = static_cast<gED274*>(l274->at(i)); e->EDNO == 41) {
            e->GED11_.SZPARENT_EDTYPE = "PacketEID";
            e->GED11_.GPARENT_REF.EDNO = 777;
            e->GED11_.GPARENT_REF.EDDATE = day2();
            e->GED11_.GPARENT_REF.EDAUTHOR = "4583001999";
        }
    cED_Tree t;
    t.mInit(*u);
    t.mFillList113_114();
    report::Report r;
    ASSERT_EQ(Ed274Report::mReportED274(*u, t.PQ113_114, {key(41)}, r), 1);
    ASSERT_FALSE(r.pages.empty());
    const std::string pdf = (dir / "ed274.pdf").string();
    ASSERT_TRUE(kit::savePdf(r, pdf));
    const test::RunResult txt = test::run({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(txt.exitCode, 0) << txt.err;
    for (const char* want :
         {"ED274 Уведомление о результатах приема к исполнению", "Номер ED: 41",
          "Дата ED: 21.09.2017", "Код уведомления: 4", "Отказ 41",
          "Прохождение документа:", "Идентификаторы пакета (PacketEID)", "Номер ED: 777",
          "Идентификаторы исходного ЭД (ED273)", "Номер ED: 273",
          "20.09.2017", "Идентификаторы исходного ЭПС (ED113 или ED114)", "Номер ED: 303",
          "ИНКАССОВОЕ ПОРУЧЕНИЕ", "0401071", "Третий плательщик", "Триста рублей"}) {
        const std::string w = cp1251ToUtf8(want);
        EXPECT_NE(txt.out.find(w), std::string::npos) << w << "\n" << txt.out;
    }
    // "Файл:" names the file the notice was read from, as its window does.
    const std::string fileLabel = cp1251ToUtf8("Файл:");
    const std::size_t at = txt.out.find(fileLabel);
    ASSERT_NE(at, std::string::npos) << txt.out;
    const std::string line = txt.out.substr(at, txt.out.find('\n', at) - at);
    EXPECT_NE(line.find_first_not_of(' ', fileLabel.size()), std::string::npos)
        << "the file is named: " << line;
    // An ED274 the list does not hold prints nothing; the key list repeats a notice.
    report::Report none;
    EXPECT_EQ(Ed274Report::mReportED274(*u, t.PQ113_114, {key(77)}, none), 0);
    EXPECT_TRUE(none.pages.empty());
    report::Report twice;
    EXPECT_EQ(Ed274Report::mReportED274(*u, t.PQ113_114, {key(42), key(42)}, twice), 2);
}

// The ED274 type's print (the view's "Печать") is the same report, shown through the bound show.
TEST_F(Ed274ReportTest, ViewPrintIsTheReport) {
    std::vector<std::string> titles;
    WorkplacePrint::setReportShow([&](const report::Report& r) {
        titles.push_back(r.title);
        for (const report::Page& p : r.pages)
            for (const report::Item& i : p.items)
                if (const auto* x = std::get_if<report::Text>(&i))
                    titles.push_back(x->text);
        return 1;
    });
    const EdType* t = edRegistry().find("ED274");
    ASSERT_TRUE(t && t->print);
    EdDayList* l = u->PQ("ED274");
    ASSERT_TRUE(l && l->records() == 3);
    const void* rec = nullptr;
    for (std::size_t i = 1; i <= l->records(); ++i)
        if (edNo(*t, l->at(i)) == 42)
            rec = l->at(i);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(t->print(*u, rec), 0);
    // The notice whose ED273 the day lacks prints without its order and without a box.
    titles.clear();
    ui.clear();
    for (std::size_t i = 1; i <= l->records(); ++i)
        if (edNo(*t, l->at(i)) == 43) {
            EXPECT_EQ(t->print(*u, l->at(i)), 0);
        }
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    EXPECT_FALSE(titles.empty());
    for (const std::string& x : titles)
        EXPECT_EQ(x.find("ПЛАТЕЖНОЕ ТРЕБОВАНИЕ"), std::string::npos);
    titles.clear();
    EXPECT_EQ(t->print(*u, rec), 0);
    WorkplacePrint::setReportShow({});
    auto has = [&](const std::string& s) {
        for (const std::string& x : titles)
            if (x.find(s) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("ED274 Уведомление о результатах приема к исполнению"));
    EXPECT_TRUE(has("ПЛАТЕЖНОЕ ТРЕБОВАНИЕ"));
    EXPECT_TRUE(has("Первый плательщик"));
}

} // namespace
} // namespace tq
