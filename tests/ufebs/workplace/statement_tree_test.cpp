// The "Выписки" tree of a day against the tree built by inserting each row into its sorted
// place (the way it was built before): a shuffled day of several statements per account, kind
// and session, so that many rows share a key, gives the same rows in the same order.
#include "shell/program.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace tq {
namespace {

struct StatementTreeRegistered {
    StatementTreeRegistered() { assembleUfebsTypes(); }
};
const StatementTreeRegistered statementTreeRegistered;

std::string shownRow(const tqVIP& r) {
    return std::to_string(r.LLEVEL) + "|" + r.ACC.str() + "|" + std::to_string(r.ABSTRACTKIND) +
           "|" + std::to_string(r.INQUIRYSESSION) + "|" + r.SZSTR.str() + "|" + r.SZDESC.str() +
           "|" + std::to_string(r.LSTYLE01) + std::to_string(r.LSTYLE06) + "|" +
           std::to_string(r.EDNO) + "|" + std::to_string(r.DEBETSUM.v);
}

// Each row inserted after the rows of its key; an account or kind row only when no row of
// its key is there yet.
std::vector<std::string> insertedOneByOne(cUFEBC& u, const std::vector<gED211>& day) {
    std::vector<tqVIP> v;
    auto less = [](const tqVIP& a, const tqVIP& b) {
        return std::tie(a.ACC, a.ABSTRACTKIND, a.INQUIRYSESSION) <
               std::tie(b.ACC, b.ABSTRACTKIND, b.INQUIRYSESSION);
    };
    auto has = [&](const tqVIP& p) {
        auto it = std::lower_bound(v.begin(), v.end(), p, less);
        return it != v.end() && !less(p, *it);
    };
    auto put = [&](const tqVIP& r) { v.insert(std::upper_bound(v.begin(), v.end(), r, less), r); };
    auto style = [](tqVIP& r, int s) {
        r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = r.LSTYLE06 = s;
    };
    for (const gED211& s : day) {
        tqVIP a;
        a.ACC = s.ACC.view();
        if (!has(a)) {
            const std::string t(s.ACC.view());
            a.SZSTR = t.size() == 20 ? t.substr(0, 5) + "." + t.substr(5, 3) + "." +
                                           t.substr(8, 1) + "." + t.substr(9, 4) + "." +
                                           t.substr(13)
                                     : t;
            a.LLEVEL = a.LICON = 1;
            style(a, 1);
            if (s.ACC.view() == u.SZCORRACC.view())
                a.SZDESC = "Корр. счет";
            put(a);
        }
        const int st = s.ABSTRACTKIND != 0 ? 3 : 2;
        tqVIP k;
        k.ACC = s.ACC.view();
        k.ABSTRACTKIND = s.ABSTRACTKIND + 1;
        if (!has(k)) {
            std::string text(s.SZABSTRACTKIND.view());
            if (text.empty())
                u.mGetAbstractKindText(s.ABSTRACTKIND, text);
            k.SZSTR = text;
            k.LLEVEL = 2;
            k.LICON = 1;
            style(k, st);
            put(k);
        }
        tqVIP r;
        r.ACC = s.ACC.view();
        r.ABSTRACTKIND = s.ABSTRACTKIND + 1;
        r.INQUIRYSESSION = s.INQUIRYSESSION + 1;
        r.SZSTR = "Рейс " + std::to_string(s.INQUIRYSESSION);
        r.LLEVEL = 3;
        r.LICON = 2;
        style(r, st);
        r.DEBETSUM = s.DEBETSUM;
        r.EDNO = s.EDNO;
        put(r);
    }
    std::vector<std::string> out;
    for (const tqVIP& r : v)
        out.push_back(shownRow(r));
    return out;
}

TEST(StatementTree, AShuffledDayWithSharedKeysKeepsTheOrderOfRowByRowInsertion) {
    cUFEBC u;
    u.mInit();
    u.SZCORRACC = "30101810400000000999";
    std::vector<gED211> day;
    const char* accounts[] = {"30101810400000000999", "30101810000000000111",
                              "40702810000000000001", "3010181", // not 20 characters: as is
                              "301018100000000001119999"};     // cut to 20 on the row
    std::mt19937 rng(2026);
    for (int i = 0; i < 600; ++i) {
        gED211 s;
        s.ACC = accounts[rng() % 5];
        s.ABSTRACTKIND = static_cast<int32_t>(rng() % 3);
        s.INQUIRYSESSION = static_cast<int32_t>(rng() % 4) - 1; // -1: a run on its kind's key
        if (rng() % 4 == 0)
            s.SZABSTRACTKIND = "Вид " + std::to_string(i); // the kind's first statement names it
        s.EDNO = 1000 + i;
        s.DEBETSUM.v = i * 100;
        day.push_back(s);
    }
    std::shuffle(day.begin(), day.end(), rng);
    auto* l211 = u.PQof<gED211>("ED211");
    ASSERT_NE(l211, nullptr);
    *l211 = day;
    cED_Tree& t = edTree(u);
    ASSERT_EQ(t.mBuildStatementTree(), 0);
    std::vector<std::string> got;
    for (const tqVIP& r : t.PQVIP)
        got.push_back(shownRow(r));
    const auto want = insertedOneByOne(u, day);
    EXPECT_GT(want.size(), day.size());
    EXPECT_EQ(got, want);
    // Built twice, the same tree: the rows of the first build are gone.
    ASSERT_EQ(t.mBuildStatementTree(), 0);
    EXPECT_EQ(t.PQVIP.records(), want.size());
}

} // namespace
} // namespace tq
