// The order of the day's statement entries (PQTRANSINFO) that the day tree's build leaves:
// a generated day of two statements whose entries come shuffled, with the order the build
// must give computed apart by the generator (Python's stable sorts, one after the other).
#include "platform/clock.h"
#include "shell/program.h"
#include "support/test_env.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/service/service_views.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace.h"
#include "ufebs/workplace/workplace_day.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace tq {
namespace {

struct TransInfoOrderRegistered {
    TransInfoOrderRegistered() {
        assembleUfebsTypes();
        registerUfebsWorkplace();
    }
};
const TransInfoOrderRegistered transInfoOrderRegistered;

std::vector<int32_t> transInfoNumbers(std::string_view line) {
    std::vector<int32_t> v;
    std::istringstream in{std::string(line)};
    for (int32_t n = 0; in >> n;)
        v.push_back(n);
    return v;
}

struct StatementDay {
    test::TempDir dir;
    cUFEBC u;
    std::vector<int32_t> wantDay, wantFirst; // the generator's order: the day's, the first's
    StatementDay() {
        const auto r = test::run(
            {"/usr/bin/python3",
             test::sourceDir() + "/tests/data/ufebs_workplace/make_statement_day.py", dir.str()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::size_t eol = r.out.find('\n');
        wantDay = transInfoNumbers(r.out.substr(0, eol));
        wantFirst = transInfoNumbers(eol == std::string::npos ? "" : r.out.substr(eol + 1));
        u.INIFILE = (dir / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
    }
    std::vector<int32_t> dayOrder() const {
        std::vector<int32_t> v;
        for (const tqTransInfo& e : *u.PQTRANSINFO)
            v.push_back(e.ACCDOCNO);
        return v;
    }
};

TEST(TransInfoOrder, TheBuildLeavesTheEntriesByDirectionAmountStatementAndDocument) {
    StatementDay d;
    ASSERT_EQ(d.wantDay.size(), 17u);
    ASSERT_EQ(WorkplaceDay(d.u).mLoadButton(dateFromYmd(2026, 3, 5), {}), 0);
    // Debits first; amounts as numbers (90.00 before 1000.00); one amount of one direction by
    // statement, then the referenced author, date and number; 901 before 902 as they came.
    EXPECT_EQ(d.dayOrder(), d.wantDay);
    const auto& rows = d.u.PQTRANSINFO->items();
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.DC != b.DC ? a.DC < b.DC : a.SUM.v < b.SUM.v;
    }));
    // Each entry keeps its statement's file, its path and session.
    for (const tqTransInfo& e : rows) {
        EXPECT_EQ(e.GFILEPOS.ID != 0, true);
        EXPECT_NE(e.GFILEPOS.SZFN.view().find(e.ACCDOCNO < 500 || e.ACCDOCNO > 900
                                                  ? "PESID_05_000000300.xml"
                                                  : "ED211_05_000000032.xml"),
                  std::string_view::npos)
            << e.ACCDOCNO;
        EXPECT_EQ(e.INQUIRYSESSION.view(), e.ACCDOCNO < 500 || e.ACCDOCNO > 900 ? "1" : "2");
    }

    // The window and the print of the first statement list its own entries in that order.
    const gED211* first = nullptr;
    for (const gED211& s : *d.u.PQof<gED211>("ED211"))
        if (s.EDNO == 31)
            first = &s;
    ASSERT_NE(first, nullptr);
    std::vector<int32_t> shown;
    for (const tqTransInfo* e : ed211Rows(*first, rows))
        shown.push_back(e->ACCDOCNO);
    EXPECT_EQ(shown, d.wantFirst);

    // A later build (a refresh of the day) leaves the same order, and so does the sort alone
    // on entries put back in another order.
    edTree(d.u).mBuildTree();
    EXPECT_EQ(d.dayOrder(), d.wantDay);
    std::reverse(d.u.PQTRANSINFO->begin(), d.u.PQTRANSINFO->end());
    edTree(d.u).mSortTransInfoByFile();
    edTree(d.u).mSortTransInfo();
    std::vector<int32_t> again = d.dayOrder();
    // Reversed, the two entries equal in every key (901, 902) come the other way round: the
    // sort keeps the order it finds them in.
    std::vector<int32_t> want = d.wantDay;
    std::iter_swap(std::find(want.begin(), want.end(), 901),
                   std::find(want.begin(), want.end(), 902));
    EXPECT_EQ(again, want);
}

TEST(TransInfoOrder, ByFileTheEntriesFollowTheirStatementAndDocument) {
    StatementDay d;
    ASSERT_EQ(WorkplaceDay(d.u).mLoadButton(dateFromYmd(2026, 3, 5), {}), 0);
    edTree(d.u).mSortTransInfoByFile();
    const auto& rows = d.u.PQTRANSINFO->items();
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::tie(a.GFILEPOS.ID, a.GEDREFID.EDAUTHOR, a.GEDREFID.EDDATE, a.GEDREFID.EDNO) <
               std::tie(b.GFILEPOS.ID, b.GEDREFID.EDAUTHOR, b.GEDREFID.EDDATE, b.GEDREFID.EDNO);
    }));
    // The first statement's entries first; equal keys (901, 902) in the order they came.
    EXPECT_LT(rows.front().ACCDOCNO, 500);
    EXPECT_GE(rows.back().ACCDOCNO, 500);
    EXPECT_LT(rows.back().ACCDOCNO, 900);
    const auto at = [&](int32_t no) {
        return std::find_if(rows.begin(), rows.end(),
                            [no](const tqTransInfo& e) { return e.ACCDOCNO == no; }) -
               rows.begin();
    };
    EXPECT_EQ(at(902), at(901) + 1);
}

} // namespace
} // namespace tq
