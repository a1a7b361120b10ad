// The day tree of a 50,000-payment day (every payment confirmed by an ED206 in one of seven
// sessions, a quarter of them debits) built by the workplace, beside the same joins written
// directly with std::sort and std::unordered_map: payments to their ED206, the rows put in
// group, session and amount order with their totals, the credits and debits summary and the
// client summary grouped by account; the two also in alternate passes.
#include "bench_count.h"
#include "bench_ed_key.h"
#include "bench_pairs.h"
#include "platform/clock.h"
#include "platform/in_place_order.h"
#include "shell/program.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/account_tree.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_rows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <set>
#include <string_view>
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
            s.GACCDOC.ACCDOCNO = std::to_string(i);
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

// The documents the tree shows.
std::size_t treeDocuments(const tq::cED_Tree& t) {
    std::size_t documents = 0;
    for (const tq::tqURow& r : t.PQU.items())
        documents += r.ULEVEL == 3;
    return documents;
}

void BM_WorkplaceBuildTree(benchmark::State& state) {
    Day& d = sample();
    tq::cED_Tree& t = tq::edTree(d.u);
    for (auto _ : state) {
        t.mBuildTree();
        benchmark::DoNotOptimize(t.PQU.records());
    }
    if (tqbench::countIs(state, "documents", treeDocuments(t), kPayments))
        state.counters["rows"] = static_cast<double>(t.PQU.records());
}

// The same joins written directly, into the same rows: payments to their ED206 through a hash
// table keyed in place, the tree's order by std::sort on positions, totals, the credits and
// debits summary and the client summary grouped through a hash table, each summary put in
// order by std::sort on positions too.
void fill(tq::tqURow& r, const tq::tqED1__& e, bool credit) {
    r.SZACCCLIENT = (credit ? e.PAYEEPERSONALACC : e.PAYERPERSONALACC).view();
    r.SZNAMECLIENT = (credit ? e.PAYEENAME : e.PAYERNAME).view();
    r.SZNAMECA = (credit ? e.PAYERNAME : e.PAYEENAME).view();
    r.SZACCCA = (credit ? e.PAYERPERSONALACC : e.PAYEEPERSONALACC).view();
    r.SZBICCA = (credit ? e.PAYERBANKBIC : e.PAYEEBANKBIC).view();
    r.SZDEST = e.PURPOSE.view();
    r.EDNO = e.EDNO;
    r.EDDATE = e.EDDATE;
    r.EDAUTHOR = e.EDAUTHOR.view();
}

template <class T, class Less> std::vector<T> ordered(std::vector<T>& rows, Less less) {
    std::vector<uint32_t> at(rows.size());
    for (uint32_t i = 0; i < at.size(); ++i)
        at[i] = i;
    std::sort(at.begin(), at.end(), [&](uint32_t a, uint32_t b) {
        return less(rows[a], rows[b]) || (!less(rows[b], rows[a]) && a < b);
    });
    std::vector<T> out;
    out.reserve(rows.size());
    for (uint32_t i : at)
        out.push_back(std::move(rows[i]));
    return out;
}

// One pass of the peer over the day: the documents in its tree, and all its rows in `rowCount`.
std::size_t peerTree(Day& d, std::size_t& rowCount) {
    const auto& pays = d.u.PQED1__->items();
    const auto& l206 = *d.u.PQof<tq::gED206>("ED206");
    std::unordered_map<tqbench::EdKey, std::size_t, tqbench::EdKeyHash> byKey;
    byKey.reserve(pays.size());
    for (std::size_t i = 0; i < pays.size(); ++i)
        byKey.emplace(tqbench::EdKey{pays[i].EDNO, pays[i].EDDATE, pays[i].EDAUTHOR.view()}, i);
    std::vector<tq::tqURow> rows;
    rows.reserve(l206.size() + 32);
    std::unordered_map<int64_t, std::size_t> nodes;
    for (const auto& s : l206) {
        auto it = byKey.find(
            tqbench::EdKey{s.GEDREFID.EDNO, s.GEDREFID.EDDATE, s.GEDREFID.EDAUTHOR.view()});
        if (it == byKey.end())
            continue;
        const int32_t group = s.DC == 2 ? 1 : 2;
        int32_t session = 0;
        const std::string_view sid = s.SESSIONID.view();
        std::from_chars(sid.data(), sid.data() + sid.size(), session);
        for (int32_t key : {group * 100, group * 100 + session})
            if (nodes.emplace(key, rows.size()).second) {
                tq::tqURow n;
                n.STAT = group;
                n.LSESSIONID = key % 100;
                n.ULEVEL = key % 100 ? 2 : 1;
                n.LEVEL = key % 100 ? -2 : 1;
                rows.push_back(n);
            }
        tq::tqURow r;
        r.STAT = group;
        r.LSESSIONID = session;
        r.LEVEL = r.ULEVEL = 3;
        r.DC = s.DC;
        r.RSUM = s.SUM;
        fill(r, pays[it->second], s.DC == 2);
        rows.push_back(std::move(r));
    }
    rows = ordered(rows, [](const tq::tqURow& a, const tq::tqURow& b) {
        return std::tie(a.STAT, a.LSESSIONID, a.ULEVEL) <
                   std::tie(b.STAT, b.LSESSIONID, b.ULEVEL) ||
               (std::tie(a.STAT, a.LSESSIONID, a.ULEVEL) ==
                    std::tie(b.STAT, b.LSESSIONID, b.ULEVEL) &&
                a.RSUM.v > b.RSUM.v);
    });
    int64_t group = 0, session = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->ULEVEL == 3)
            group += it->RSUM.v, session += it->RSUM.v;
        else if (it->ULEVEL == 2)
            it->RSUM.v = session, session = 0;
        else
            it->RSUM.v = group, group = 0;
    }
    // Credits and debits by amount.
    std::vector<tq::tqURow> sv;
    sv.reserve(rows.size());
    for (const auto& r : rows)
        if (r.ULEVEL == 3)
            sv.push_back(r);
    sv = ordered(sv, [](const tq::tqURow& a, const tq::tqURow& b) {
        return std::tie(a.STAT, a.RSUM.v) < std::tie(b.STAT, b.RSUM.v);
    });
    // Clients: one node per account and the documents under it, by account.
    std::unordered_map<std::string_view, std::size_t> clients;
    std::vector<tq::tqACC> acc;
    acc.reserve(rows.size() + 4096);
    for (const auto& r : rows) {
        if (r.ULEVEL != 3)
            continue;
        auto [c, added] = clients.emplace(r.SZACCCLIENT.view(), acc.size());
        if (added) {
            tq::tqACC n;
            n.SZACC = r.SZACCCLIENT.view();
            n.KEY1 = r.SZACCCLIENT.view();
            n.KEY2 = 1;
            acc.push_back(n);
        }
        (r.DC == 1 ? acc[c->second].DEBET : acc[c->second].CREDIT).v += r.RSUM.v;
        tq::tqACC dd;
        dd.SZACC = r.SZACCCA.view();
        dd.KEY1 = r.SZACCCLIENT.view();
        dd.KEY2 = 2;
        dd.SZDEST = r.SZDEST.view();
        (r.DC == 1 ? dd.DEBET : dd.CREDIT) = r.RSUM;
        acc.push_back(dd);
    }
    acc = ordered(acc, [](const tq::tqACC& a, const tq::tqACC& b) {
        return std::tie(a.KEY1, a.KEY2) < std::tie(b.KEY1, b.KEY2);
    });
    benchmark::DoNotOptimize(rows.data());
    benchmark::DoNotOptimize(sv.data());
    benchmark::DoNotOptimize(acc.data());
    rowCount = rows.size();
    return sv.size();
}

void BM_PeerSortAndHash(benchmark::State& state) {
    Day& d = sample();
    std::size_t documents = 0, rowCount = 0;
    for (auto _ : state)
        documents = peerTree(d, rowCount);
    if (tqbench::countIs(state, "documents", documents, kPayments))
        state.counters["rows"] = static_cast<double>(rowCount);
}

// The two above in alternate passes: the workplace's tree over the peer's, pass by pass.
void BM_TreeOverPeer(benchmark::State& state) {
    Day& d = sample();
    tq::cED_Tree& t = tq::edTree(d.u);
    std::size_t documents = 0, rowCount = 0;
    tqbench::alternatePasses(
        state, "tree", [&] { t.mBuildTree(); }, "peer", [&] { documents = peerTree(d, rowCount); },
        "tree_over_peer");
    if (!tqbench::countIs(state, "documents", treeDocuments(t), kPayments) ||
        !tqbench::countIs(state, "peer_documents", documents, kPayments))
        return;
    state.counters["rows"] = static_cast<double>(t.PQU.records());
    state.counters["peer_rows"] = static_cast<double>(rowCount);
}

// The "Выписки" tree of a day of 30,000 statements (300 accounts, three kinds, sessions of
// up to 30 statements that share a key), beside its floor: the same rows made and put in
// order by std::sort on positions.
constexpr int kStatements = 30000;

tq::cUFEBC& statementDay() {
    static tq::cUFEBC* u = [] {
        tq::assembleUfebsTypes();
        auto* x = new tq::cUFEBC;
        x->mInit();
        x->SZCORRACC = "30101810400000000999";
        auto* l211 = x->PQof<tq::gED211>("ED211");
        for (int i = 0; i < kStatements; ++i) {
            tq::gED211 s;
            s.ACC = account(static_cast<int>((i * 7919u) % 300)).c_str();
            s.ABSTRACTKIND = (i / 7) % 3;
            s.INQUIRYSESSION = (i * 31) % 1000;
            s.EDNO = i + 1;
            s.EDDATE = day();
            l211->push_back(s);
        }
        return x;
    }();
    return *u;
}

// The rows the "Выписки" tree of the statement day must hold: a run per statement, a node per
// account and one per account and kind. Counted once, apart from any timing.
std::size_t statementTreeRows() {
    static const std::size_t rows = [] {
        const auto& l211 = *statementDay().PQof<tq::gED211>("ED211");
        std::set<std::string> accounts;
        std::set<std::pair<std::string, int>> kinds;
        for (const auto& s : l211) {
            accounts.insert(s.ACC.str());
            kinds.emplace(s.ACC.str(), s.ABSTRACTKIND);
        }
        return l211.size() + accounts.size() + kinds.size();
    }();
    return rows;
}

// True when the tree's rows are the expected count, in account, kind and run order, every
// account node before its kinds and every kind node before its runs.
bool statementTreeInOrder(const std::vector<tq::tqVIP>& rows) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const tq::tqVIP &a = rows[i - 1], &b = rows[i];
        if (std::tie(b.ACC, b.ABSTRACTKIND, b.INQUIRYSESSION) <
            std::tie(a.ACC, a.ABSTRACTKIND, a.INQUIRYSESSION))
            return false;
        if (b.LLEVEL > a.LLEVEL + 1)
            return false;
    }
    return !rows.empty() && rows.front().LLEVEL == 1;
}

void BM_StatementTree(benchmark::State& state) {
    tq::cUFEBC& u = statementDay();
    tq::cED_Tree& t = tq::edTree(u);
    const std::size_t want = statementTreeRows();
    for (auto _ : state) {
        t.mBuildStatementTree();
        benchmark::DoNotOptimize(t.PQVIP.records());
    }
    if (tqbench::countIs(state, "rows", t.PQVIP.records(), want) &&
        !statementTreeInOrder(t.PQVIP.items()))
        state.SkipWithError("the tree's rows are not in account, kind and run order");
}

// The floor: the same rows made and put in the same order, with nothing the tree could skip.
// A node is looked up by the statement's account text in place (no key built), its kinds kept
// as bits of the account's entry; the rows are ordered by std::sort on small keys (the account
// text in place, the kind, the run and the position) and then each row moved once into its
// place (no second list), in room kept from pass to pass.
struct StatementFloor {
    struct Key {
        std::string_view acc;
        int32_t kind, session;
        uint32_t at;
    };
    const std::vector<tq::gED211>& l211 = *statementDay().PQof<tq::gED211>("ED211");
    std::vector<tq::tqVIP> rows;
    std::vector<Key> keys;
    std::vector<uint32_t> at;

    StatementFloor() {
        rows.reserve(l211.size() * 3 / 2 + 8);
        keys.reserve(rows.capacity());
        at.reserve(rows.capacity());
    }
    void pass() {
        rows.clear();
        std::unordered_map<std::string_view, unsigned> nodes;
        nodes.reserve(l211.size());
        for (const auto& s : l211) {
            unsigned& seen = nodes[s.ACC.view()];
            if (!(seen & 1u)) {
                seen |= 1u;
                tq::tqVIP& n = rows.emplace_back();
                n.ACC = s.ACC.view();
                n.LLEVEL = 1;
            }
            const unsigned kindBit = 2u << s.ABSTRACTKIND;
            if (!(seen & kindBit)) {
                seen |= kindBit;
                tq::tqVIP& n = rows.emplace_back();
                n.ACC = s.ACC.view();
                n.ABSTRACTKIND = s.ABSTRACTKIND + 1;
                n.LLEVEL = 2;
            }
            tq::tqVIP& r = rows.emplace_back();
            r.ACC = s.ACC.view();
            r.ABSTRACTKIND = s.ABSTRACTKIND + 1;
            r.INQUIRYSESSION = s.INQUIRYSESSION + 1;
            r.LLEVEL = 3;
            r.EDNO = s.EDNO;
        }
        // Each row's key taken once (its account text measured once), sorted with its
        // position as the last component: the order is the stable one.
        keys.resize(rows.size());
        for (uint32_t i = 0; i < rows.size(); ++i)
            keys[i] = {rows[i].ACC.view(), rows[i].ABSTRACTKIND, rows[i].INQUIRYSESSION, i};
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return std::tie(a.acc, a.kind, a.session, a.at) <
                   std::tie(b.acc, b.kind, b.session, b.at);
        });
        at.resize(rows.size());
        for (uint32_t i = 0; i < at.size(); ++i)
            at[i] = keys[i].at;
        tq::putInOrder(rows, at);
        benchmark::DoNotOptimize(rows.data());
    }
};

void BM_StatementTreeSortFloor(benchmark::State& state) {
    const std::size_t want = statementTreeRows();
    StatementFloor f;
    for (auto _ : state)
        f.pass();
    if (tqbench::countIs(state, "rows", f.rows.size(), want) && !statementTreeInOrder(f.rows))
        state.SkipWithError("the floor's rows are not in account, kind and run order");
}

// The two above in alternate passes: the tree over its floor, pass by pass. Each side's last
// rows are checked.
void BM_StatementTreeOverFloor(benchmark::State& state) {
    tq::cUFEBC& u = statementDay();
    tq::cED_Tree& t = tq::edTree(u);
    const std::size_t want = statementTreeRows();
    StatementFloor f;
    tqbench::alternatePasses(
        state, "tree", [&] { t.mBuildStatementTree(); }, "floor", [&] { f.pass(); },
        "tree_over_floor");
    if (!tqbench::countIs(state, "rows", t.PQVIP.records(), want) ||
        !tqbench::countIs(state, "floor_rows", f.rows.size(), want))
        return;
    if (!statementTreeInOrder(t.PQVIP.items()) || !statementTreeInOrder(f.rows))
        state.SkipWithError("the rows are not in account, kind and run order");
}

BENCHMARK(BM_WorkplaceBuildTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSortAndHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeOverPeer)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StatementTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementTreeSortFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementTreeOverFloor)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
