// Service messages at scale. An ED211 of 100,000 TransInfo: the read into the type's record,
// the load into the day with its rows, and the day tree build's sort of the rows by DC and SUM
// (cED_Tree::mSortTransInfo, as the build runs it), beside our tag-queue parse of the same file
// alone and pugixml's parse, in the same run. And the answer linking of a day with 20,000 sent
// requests and 20,000 answers (ED205, ED208, ED211, ED201) beside a plain std::unordered_map join
// of the same keys, one after the other and in alternate passes.
#include "bench_count.h"
#include "bench_ed_key.h"
#include "bench_pairs.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "shell/program.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/service/service_records.h"
#include "ufebs/service/svc_records.h"
#include "ufebs/service/ufebs_service.h"
#include "ufebs/workplace/ed_tree.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace tq;

constexpr int kRows = 100000;

const std::string& statementFile() {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string p = std::string(tmp ? tmp : "/tmp") + "/tq_bench_ed211.xml";
        std::string s = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<ED211 "
                        "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2026-03-05\" "
                        "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" AbstractKind=\"1\" "
                        "InquirySession=\"1\" Acc=\"30101810400000000999\" EnterBal=\"100\" "
                        "DebetSum=\"100\" CreditSum=\"100\" OutBal=\"100\" "
                        "AbstractDate=\"2026-03-05\">\n";
        char b[512];
        for (int i = 0; i < kRows; ++i) {
            std::snprintf(b, sizeof b,
                          "<TransInfo AccDocNo=\"%d\" AccDocDate=\"2026-03-05\" "
                          "BICCorr=\"044525225\" DC=\"%d\" Sum=\"%d\" "
                          "PayeePersonalAcc=\"40702810500000%06d\" "
                          "PayerPersonalAcc=\"40702810100000%06d\" TransKind=\"1\" "
                          "TurnoverKind=\"1\"><EDRefID EDNo=\"%d\" EDDate=\"2026-03-05\" "
                          "EDAuthor=\"4583001999\"/></TransInfo>\n",
                          i % 999999 + 1, 1 + i % 2, (i * 7919) % 10000000 + 1, i, i * 3 % 999999,
                          i + 1);
            s += b;
        }
        s += "</ED211>\n";
        std::ofstream(p, std::ios::binary) << s;
        return p;
    }();
    return path;
}

cUFEBC& master() {
    static cUFEBC* u = [] {
        assembleUfebs();
        auto* x = new cUFEBC;
        x->mInit();
        x->LDATE = edParseDate("2026-03-05");
        return x;
    }();
    return *u;
}

void BM_ParseAlone(benchmark::State& st) {
    cUFEBC& u = master();
    const std::string& f = statementFile();
    std::size_t rows = 0;
    for (auto _ : st) {
        tqXML q;
        u.PCXML->mXML_NextFile(q, f);
        benchmark::DoNotOptimize(q.records());
        st.PauseTiming();
        rows = tqbench::countNamed(q, "TransInfo");
        st.ResumeTiming();
    }
    tqbench::countIs(st, "rows", rows, kRows);
}
BENCHMARK(BM_ParseAlone)->Unit(benchmark::kMillisecond);

void BM_Pugixml(benchmark::State& st) {
    const std::string& f = statementFile();
    std::size_t rows = 0;
    for (auto _ : st) {
        pugi::xml_document d;
        benchmark::DoNotOptimize(d.load_file(f.c_str()));
        st.PauseTiming();
        rows = tqbench::countElements(d, "TransInfo");
        st.ResumeTiming();
    }
    tqbench::countIs(st, "rows", rows, kRows);
}
BENCHMARK(BM_Pugixml)->Unit(benchmark::kMillisecond);

// The statement read into the day, loaded with its rows and the rows sorted as the day tree's
// build sorts them (the day's lists freed first); the failed step in `failed`.
void readLoadSort(cUFEBC& u, const std::string& f, const char*& failed) {
    u.PQ("ED211")->free();
    u.PQTRANSINFO->free();
    u.PQED->free();
    tqXML q;
    u.PCXML->mXML_NextFile(q, f);
    std::size_t pos = 1;
    while (q.has(pos) && q.name(pos) != "ED211")
        ++pos;
    EdAny a = edRegistry().make("ED211");
    if (edRegistry().read(u, a, q, pos, 1) != 0) {
        failed = "the statement did not read";
        return;
    }
    EdLoadContext at;
    at.fileId = 1;
    at.index = u.PQED.get();
    // As the day load takes a single message: released right after, so moved in.
    at.take = true;
    if (edRegistry().load(u, a, at) != 0) {
        failed = "the statement did not load";
        return;
    }
    // The day tree's build ends with the entries by DC, then SUM.
    edTree(u).mSortTransInfo();
    benchmark::DoNotOptimize(u.PQTRANSINFO->items().data());
}

// True when the last load left every row in the day, by DC, then SUM.
bool loadedInOrder(benchmark::State& st, cUFEBC& u, const char* failed) {
    if (failed) {
        st.SkipWithError(failed);
        return false;
    }
    if (!tqbench::countIs(st, "rows", u.PQTRANSINFO->records(), kRows))
        return false;
    const auto& rows = u.PQTRANSINFO->items();
    if (!std::is_sorted(rows.begin(), rows.end(), [](const tqTransInfo& x, const tqTransInfo& y) {
            return x.DC != y.DC ? x.DC < y.DC : x.SUM.v < y.SUM.v;
        })) {
        st.SkipWithError("entries out of order");
        return false;
    }
    return true;
}

void BM_ReadLoadSort(benchmark::State& st) {
    cUFEBC& u = master();
    const std::string& f = statementFile();
    const char* failed = nullptr;
    for (auto _ : st) {
        readLoadSort(u, f, failed);
        if (failed)
            break;
    }
    (void)loadedInOrder(st, u, failed);
}
BENCHMARK(BM_ReadLoadSort)->Unit(benchmark::kMillisecond);

// The two above in alternate passes: the read, load and sort over the parse alone, pass by pass.
// Each side's queue is let go in its time, as in the two above. A parse counts when its queue
// has as many entries as one whose rows were counted before the passes.
void BM_ReadLoadSortOverParse(benchmark::State& st) {
    cUFEBC& u = master();
    const std::string& f = statementFile();
    std::size_t want = 0;
    {
        tqXML q;
        u.PCXML->mXML_NextFile(q, f);
        if (!tqbench::countIs(st, "parsed", tqbench::countNamed(q, "TransInfo"), kRows))
            return;
        want = q.records();
    }
    const char* failed = nullptr;
    std::size_t whole = 0, parses = 0;
    tqbench::alternatePasses(
        st, "read_load_sort", [&] { readLoadSort(u, f, failed); }, "parse",
        [&] {
            tqXML q;
            u.PCXML->mXML_NextFile(q, f);
            whole += q.records() == want;
            ++parses;
        },
        "read_load_sort_over_parse");
    if (loadedInOrder(st, u, failed))
        tqbench::countIs(st, "whole_parses", whole, parses);
}
BENCHMARK(BM_ReadLoadSortOverParse)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- Linking ----------------------------------------------------------------------------------

constexpr int kEach = 5000; // of each of the four request/answer pairs

struct LinkDay {
    cUFEBC u;
    LinkDay() {
        master();
        u.mInit();
        const int32_t day = edParseDate("2026-03-05");
        auto key = [&](auto& r, int no, const char* author) {
            r.EDNO = no;
            r.EDDATE = day;
            r.EDAUTHOR = author;
        };
        for (int i = 1; i <= 2 * kEach; ++i) {
            gED204 s;
            key(s, i, "4525999000");
            u.PQ("ED204")->add(&s);
        }
        for (int i = 1; i <= kEach; ++i) {
            gED210 s;
            key(s, 100000 + i, "4525999000");
            u.PQ("ED210")->add(&s);
            gED243 c;
            key(c, 200000 + i, "4525999000");
            u.PQ("ED243")->add(&c);
        }
        // Answers, in an order other than the requests'.
        for (int i = kEach; i >= 1; --i) {
            gED205 a;
            key(a, 300000 + i, "4583001999");
            key(a.GINITIALED, i, "4525999000");
            u.PQ("ED205")->add(&a);
            gED201 r;
            key(r, 400000 + i, "4583001999");
            key(r.GEDREFID, kEach + i, "4525999000");
            u.PQ("ED201")->add(&r);
            gED211 st;
            key(st, 500000 + i, "4583001999");
            key(st.GINITIALED, 100000 + i, "4525999000");
            u.PQ("ED211")->add(&st);
            gED208 e;
            key(e, 600000 + i, "4583001999");
            key(e.GEDREFID, 200000 + i, "4525999000");
            u.PQ("ED208")->add(&e);
        }
    }
};

LinkDay& linkDay() {
    static LinkDay d;
    return d;
}

// The requests of the day that carry an answer after linking: every one of the 4 * kEach.
std::size_t answeredRequests(cUFEBC& u) {
    std::size_t n = 0;
    for (const char* type : {"ED204", "ED210", "ED243"}) {
        const EdType* t = edRegistry().find(type);
        const EdDayList* l = u.PQ(type);
        if (!t || !l)
            continue;
        for (std::size_t i = 1; i <= l->records(); ++i)
            n += edReplyOf(*t, l->at(i)).TYPE != 0;
    }
    return n;
}

void BM_LinkAnswers(benchmark::State& st) {
    LinkDay& d = linkDay();
    for (auto _ : st)
        benchmark::DoNotOptimize(linkServiceAnswers(d.u));
    tqbench::countIs(st, "answered", answeredRequests(d.u), 4 * kEach);
}
BENCHMARK(BM_LinkAnswers)->Unit(benchmark::kMillisecond);

// The floor: the same four joins with a plain hash map per answer list, writing type and key.
using K = tqbench::EdKey;
using KH = tqbench::EdKeyHash;

template <class A>
std::unordered_map<K, const A*, KH> mapOf(cUFEBC& u, const char* type, gEDRef A::*ref) {
    std::unordered_map<K, const A*, KH> m;
    auto& l = *u.PQof<A>(type);
    m.reserve(l.size());
    for (const A& a : l)
        m.emplace(K{(a.*ref).EDNO, (a.*ref).EDDATE, (a.*ref).EDAUTHOR.view()}, &a);
    return m;
}

// The four joins, into `out`: the answers joined.
std::size_t plainJoin(LinkDay& d, std::vector<gReply>& out) {
    std::size_t joined = 0;
    auto m205 = mapOf<gED205>(d.u, "ED205", &gED205::GINITIALED);
    auto m201 = mapOf<gED201>(d.u, "ED201", &gED201::GEDREFID);
    auto m211 = mapOf<gED211>(d.u, "ED211", &gED211::GINITIALED);
    auto m208 = mapOf<gED208>(d.u, "ED208", &gED208::GEDREFID);
    std::size_t k = 0;
    auto put = [&](const auto* a, int type) {
        ++joined;
        gReply& r = out[k % out.size()];
        r.TYPE = type;
        r.GEDREF.EDNO = a->EDNO;
        r.GEDREF.EDDATE = a->EDDATE;
        r.GEDREF.EDAUTHOR = a->EDAUTHOR.view();
    };
    for (const gED204& s : *d.u.PQof<gED204>("ED204")) {
        const K key{s.EDNO, s.EDDATE, s.EDAUTHOR.view()};
        if (auto it = m205.find(key); it != m205.end())
            put(it->second, 205);
        else if (auto jt = m201.find(key); jt != m201.end())
            put(jt->second, 201);
        ++k;
    }
    for (const gED210& s : *d.u.PQof<gED210>("ED210")) {
        if (auto it = m211.find(K{s.EDNO, s.EDDATE, s.EDAUTHOR.view()}); it != m211.end())
            put(it->second, 211);
        ++k;
    }
    for (const gED243& s : *d.u.PQof<gED243>("ED243")) {
        if (auto it = m208.find(K{s.EDNO, s.EDDATE, s.EDAUTHOR.view()}); it != m208.end())
            put(it->second, 208);
        ++k;
    }
    benchmark::DoNotOptimize(out.data());
    return joined;
}

void BM_PlainJoin(benchmark::State& st) {
    LinkDay& d = linkDay();
    std::vector<gReply> out(4 * kEach);
    std::size_t joined = 0;
    for (auto _ : st)
        joined = plainJoin(d, out);
    tqbench::countIs(st, "answered", joined, 4 * kEach);
}
BENCHMARK(BM_PlainJoin)->Unit(benchmark::kMillisecond);

// The two above in alternate passes: the linking over the plain join, pass by pass.
void BM_LinkOverPlainJoin(benchmark::State& st) {
    LinkDay& d = linkDay();
    std::vector<gReply> out(4 * kEach);
    std::size_t joined = SIZE_MAX;
    tqbench::alternatePasses(
        st, "link", [&] { benchmark::DoNotOptimize(linkServiceAnswers(d.u)); }, "join",
        [&] { joined = std::min(joined, plainJoin(d, out)); }, "link_over_join");
    if (tqbench::countIs(st, "answered", answeredRequests(d.u), 4 * kEach))
        tqbench::countIs(st, "joined", joined, 4 * kEach);
}
BENCHMARK(BM_LinkOverPlainJoin)->Unit(benchmark::kMillisecond)->Iterations(200);

// The first link of a freshly loaded day, as the program links once after each load: before
// every pass (outside its time) a new day is made, its lists new, its answers in the order they
// came and its requests without answers; the plain join starts from a new day too. Each side
// keeps its own day, so that every linked day is counted before the next pass lets it go.
void BM_FirstLinkOverPlainJoin(benchmark::State& st) {
    std::unique_ptr<LinkDay> linked, joinedDay;
    linked = std::make_unique<LinkDay>();
    if (!tqbench::countIs(st, "answered_before", answeredRequests(linked->u), 0))
        return;
    linked.reset();
    std::vector<gReply> out(4 * kEach);
    std::size_t joined = SIZE_MAX, answered = SIZE_MAX;
    // The fewest answers any linked day carried.
    const auto countLinked = [&] {
        if (linked)
            answered = std::min(answered, answeredRequests(linked->u));
    };
    tqbench::alternatePassesEachFrom(
        st,
        [&] {
            countLinked();
            linked.reset();
            linked = std::make_unique<LinkDay>();
        },
        "link", [&] { benchmark::DoNotOptimize(linkServiceAnswers(linked->u)); },
        [&] {
            joinedDay.reset();
            joinedDay = std::make_unique<LinkDay>();
        },
        "join", [&] { joined = std::min(joined, plainJoin(*joinedDay, out)); }, "link_over_join");
    countLinked();
    if (tqbench::countIs(st, "answered", answered, 4 * kEach))
        tqbench::countIs(st, "joined", joined, 4 * kEach);
}
BENCHMARK(BM_FirstLinkOverPlainJoin)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
