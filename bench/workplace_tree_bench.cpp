// The day tree of a 50,000-payment day (every payment confirmed by an ED206 in one of seven
// sessions, a quarter of them debits) built by the workplace, beside the same joins written
// directly with std::sort and std::unordered_map: payments to their ED206, the rows put in
// group, session and amount order with their totals, the credits and debits summary and the
// client summary grouped by account.
#include "platform/clock.h"
#include "shell/program.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/workplace/ed_tree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kPayments = 50000;

int32_t day() {
    return tq::dateFromYmd(2026, 3, 5);
}

std::string account(int i) {
    char b[32];
    std::snprintf(b, sizeof b, "40702810%012d", i % 4000);
    return b;
}

// A loaded day in memory: payments, their ED206 and the bank's settings.
struct Day {
    tq::cUFEBC u;
    Day() {
        tq::assembleUfebsTypes();
        u.mInit();
        u.SZBIC = "044525999";
        u.SZCODE = "4525999000";
        u.SZCORRACC = "30101810400000000999";
        u.LDATE = day();
        auto* l206 = u.PQof<tq::gED206>("ED206");
        for (int i = 1; i <= kPayments; ++i) {
            const bool debit = i % 4 == 0;
            tq::tqED1__ e;
            e.ED_TYPE = 101;
            e.EDNO = i;
            e.EDDATE = day();
            e.EDAUTHOR = debit ? "4525999000" : "4583001999";
            e.ACCDOCNO = i;
            e.ACCDOCDATE = day();
            e.SUM.v = 100 + (i * 7919) % 10000000;
            e.PAYERBANKBIC = debit ? "044525999" : "044525225";
            e.PAYEEBANKBIC = debit ? "044525225" : "044525999";
            e.PAYERPERSONALACC = account(i);
            e.PAYEEPERSONALACC = account(i + 17);
            e.PAYERNAME = "ООО Плательщик";
            e.PAYEENAME = "АО Получатель";
            e.PURPOSE = "Оплата по договору";
            e.SYSTEMCODE = "02";
            e.GFILEPOS.ID = 1 + i / 2500;
            u.PQED1__->add(e);
            tq::gED206 s;
            s.EDNO = 1000000 + i;
            s.EDDATE = day();
            s.EDAUTHOR = "4583001999";
            s.DC = debit ? 1 : 2;
            s.SUM = e.SUM;
            s.SESSIONID = std::to_string(1 + i % 7);
            s.TRANSDATE = day();
            s.TRANSTIME = 1 + (i % 86400) * 100;
            s.GACCDOC.ACCDOCNO = i;
            s.GACCDOC.ACCDOCDATE = day();
            s.GEDREFID.EDNO = i;
            s.GEDREFID.EDDATE = day();
            s.GEDREFID.EDAUTHOR = e.EDAUTHOR.view();
            l206->push_back(s);
        }
    }
};

Day& sample() {
    static Day d;
    return d;
}

void BM_WorkplaceBuildTree(benchmark::State& state) {
    Day& d = sample();
    tq::cED_Tree& t = tq::edTree(d.u);
    for (auto _ : state) {
        t.mBuildTree();
        benchmark::DoNotOptimize(t.PQU.records());
    }
    state.counters["rows"] = static_cast<double>(t.PQU.records());
}

// The same joins written directly.
struct Row {
    int32_t stat, session, level;
    int64_t sum;
    int32_t no;
    std::string account, name, dest;
};

void BM_PeerSortAndHash(benchmark::State& state) {
    Day& d = sample();
    const auto& pays = d.u.PQED1__->items();
    const auto& l206 = *d.u.PQof<tq::gED206>("ED206");
    for (auto _ : state) {
        std::vector<const tq::tqED1__*> p;
        p.reserve(pays.size());
        for (const auto& e : pays)
            p.push_back(&e);
        std::sort(p.begin(), p.end(), [](const tq::tqED1__* a, const tq::tqED1__* b) {
            return std::tie(a->EDAUTHOR, a->EDDATE, a->EDNO) < std::tie(b->EDAUTHOR, b->EDDATE, b->EDNO);
        });
        std::unordered_map<std::string, const tq::tqED1__*> byKey;
        byKey.reserve(p.size());
        for (const auto* e : p)
            byKey.emplace(e->EDAUTHOR.str() + "|" + std::to_string(e->EDDATE) + "|" +
                              std::to_string(e->EDNO),
                          e);
        std::vector<Row> rows;
        rows.reserve(l206.size() + 32);
        for (const auto& s : l206) {
            auto it = byKey.find(s.GEDREFID.EDAUTHOR.str() + "|" + std::to_string(s.GEDREFID.EDDATE) +
                                 "|" + std::to_string(s.GEDREFID.EDNO));
            if (it == byKey.end())
                continue;
            const tq::tqED1__& e = *it->second;
            const bool credit = s.DC == 2;
            rows.push_back({credit ? 1 : 2, std::atoi(s.SESSIONID.str().c_str()), 3, s.SUM.v, e.EDNO,
                            (credit ? e.PAYEEPERSONALACC : e.PAYERPERSONALACC).str(),
                            (credit ? e.PAYEENAME : e.PAYERNAME).str(), e.PURPOSE.str()});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return std::tie(a.stat, a.session, a.level) < std::tie(b.stat, b.session, b.level) ||
                   (std::tie(a.stat, a.session, a.level) == std::tie(b.stat, b.session, b.level) &&
                    a.sum > b.sum);
        });
        int64_t total[3] = {};
        for (const Row& r : rows)
            total[r.stat] += r.sum;
        // Credits and debits by amount, the client summary by account.
        std::vector<const Row*> sv;
        for (const Row& r : rows)
            sv.push_back(&r);
        std::stable_sort(sv.begin(), sv.end(),
                         [](const Row* a, const Row* b) { return std::tie(a->stat, a->sum) < std::tie(b->stat, b->sum); });
        std::vector<const Row*> acc = sv;
        std::stable_sort(acc.begin(), acc.end(),
                         [](const Row* a, const Row* b) { return a->account < b->account; });
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(acc.data());
    }
}

BENCHMARK(BM_WorkplaceBuildTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSortAndHash)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
