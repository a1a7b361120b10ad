// The workplace's hot paths beside plain standard containers doing the same job:
// - the register check of 10,000 payments with the party checks against a 5,000-row AntiDrop
//   base and a 5,000-row PNU list read from workbooks, beside the same check whose party step
//   looks the lists up in hash sets filled once;
// - 10,000 free message numbers from a dense day registry (10,000 numbers of the bank taken at
//   the top of the range), beside an allocator over a std::set of the taken numbers.
#include "bench_count.h"
#include "bench_pairs.h"
#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/payment_checks.h"
#include "ufebs/payments/payment_records.h"
#include "ufebs/workplace/edno_registry.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_party_checks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kPayments = 10000, kRows = 5000, kNumbers = 10000;
// Payment i has the parties i and i + 1; the base lists the accounts 4k and the INNs 4k + 2, so
// every payment has one party in it.
constexpr std::size_t kFlagged = kPayments;
const char* kOwn = "4525225000";

struct XlsAnti {
    tq::cstring<31> SZDATE, SZACC, SZBIC;
    tq::cstring<161> SZBANK, SZBENE;
    tq::cstring<31> SZINN;
};
TQ_RECORD(XlsAnti, TQ_FIELD(SZDATE), TQ_FIELD(SZACC), TQ_FIELD(SZBIC), TQ_FIELD(SZBANK),
          TQ_FIELD(SZBENE), TQ_FIELD(SZINN))
struct XlsPnu {
    tq::cstring<31> NN, SZNAME, SZOGRN, SZINN, DDATEREG, LGROUP;
};
TQ_RECORD(XlsPnu, TQ_FIELD(NN), TQ_FIELD(SZNAME), TQ_FIELD(SZOGRN), TQ_FIELD(SZINN),
          TQ_FIELD(DDATEREG), TQ_FIELD(LGROUP))

std::string acc(int i) {
    char b[32];
    std::snprintf(b, sizeof b, "40702810%012d", i);
    return b;
}
std::string inn(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "77%08d", i);
    return b;
}

struct Setup {
    std::string dir;
    std::vector<tq::EdAny> payments;
    Setup() {
        tq::assembleUfebs();
        const char* tmp = std::getenv("TMPDIR");
        dir = std::string(tmp ? tmp : "/tmp") + "/tq_workplace_bench";
        (void)tq::fs::createFolders(dir + "/anti");
        (void)tq::fs::createFolders(dir + "/pnu");
        // Lists: rows of even numbers; payments: every number, so half the parties hit.
        tq::Queue<XlsAnti> anti;
        tq::Queue<XlsPnu> pnu;
        XlsPnu head;
        head.SZINN = "ИНН";
        pnu.add(head);
        for (int i = 0; i < kRows; ++i) {
            XlsAnti a;
            a.SZDATE = "01.02.2024";
            a.SZACC = acc(4 * i);
            a.SZBIC = "044525225";
            a.SZBENE = "x";
            a.SZINN = inn(4 * i + 2);
            anti.add(a);
            XlsPnu p;
            p.NN = std::to_string(i + 1);
            p.SZNAME = "ООО";
            p.SZOGRN = "1027700000000";
            p.SZINN = inn(4 * i + 1000003); // never a payment's: the PNU box stays shut
            p.LGROUP = "1";
            pnu.add(p);
        }
        write(anti, dir + "/anti/base.xls");
        write(pnu, dir + "/pnu/pnu1.xls");
        for (int i = 0; i < kPayments; ++i) {
            tq::EdAny a = tq::edRegistry().make("ED101");
            auto* r = static_cast<tq::gED101*>(a.rec.get());
            r->EDNO = i + 1;
            r->PRIORITY = 5;
            r->GACCDOC.ACCDOCNO = "1";
            r->GPAYER.PERSONALACC = acc(i);
            r->GPAYER.GBANK.BIC = "044525225";
            r->GPAYER.INN = inn(i);
            r->GPAYEE.PERSONALACC = acc(i + 1);
            r->GPAYEE.GBANK.BIC = "044525225";
            r->GPAYEE.INN = inn(i + 1);
            payments.push_back(a);
        }
    }
    template <class T> static void write(tq::Queue<T>& q, const std::string& file) {
        char name[256];
        std::snprintf(name, sizeof name, "%s", file.c_str());
        tq::XlsQueue<T> view(q);
        tq::cXLS x;
        tq::xlRun::iWriteFromQueue(&x, name, sizeof name, view, 2, nullptr, "", 0, "S");
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// The UFEBS object of the workplace's checks: its day and the folders of its workbooks.
void setUpChecking(tq::cUFEBC& u, const Setup& s) {
    u.mInit();
    u.LDATE = tq::dateFromYmd(2024, 3, 15);
    u.SZANTIDROPPATH = s.dir + "/anti";
    u.SZPNUPATH = s.dir + "/pnu";
}

// The texts a run of `checks` gives the payments, in their order.
std::vector<std::string> checkTexts(tq::PaymentChecks& checks, const Setup& s) {
    std::vector<std::string> out;
    checks.mCheckIT_Begin();
    for (const tq::EdAny& p : s.payments) {
        std::string text;
        bool checked = false;
        checks.check(p, "01", text, checked);
        out.push_back(std::move(text));
    }
    return out;
}

void BM_CheckIT_Workplace(benchmark::State& state) {
    Setup& s = setup();
    tq::registerUfebsWorkplaceServices();
    tq::cUFEBC u;
    setUpChecking(u, s);
    tq::PaymentChecks checks(u);
    checks.mCheckIT_Begin(); // the lists read from the workbooks once
    std::size_t hits = 0;
    for (auto _ : state) {
        checks.mCheckIT_Begin(); // each run checks that the workbooks did not change
        hits = 0;
        for (const tq::EdAny& p : s.payments) {
            std::string text;
            bool checked = false;
            hits += checks.check(p, "01", text, checked) != 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    if (tqbench::countIs(state, "flagged", hits, kFlagged))
        state.SetItemsProcessed(state.iterations() * kPayments);
}

// The same check with the party lists in hash sets filled once: the same register check, its
// party step answered from the sets with the same texts.
std::unordered_map<std::string, int> gByAcc, gByInn;
std::unordered_set<std::string> gPnu;

// The keys are looked up through one buffer kept from call to call, and the texts appended in
// place: no string is made for a party that is not in a list.
int hashParty(tq::cUFEBC&, const tq::gParty& g, int role, std::string& text) {
    static std::string key;
    const std::size_t before = text.size();
    const char* const roleWord = role == 1 ? "Плательщика" : "Получателя";
    const std::string_view bic = g.GBANK.BIC.view(), a = g.PERSONALACC.view(), i = g.INN.view();
    key.assign(bic).append(" ").append(a);
    if (auto it = gByAcc.find(key); it != gByAcc.end())
        text.append("AntiDrop: БИК (")
            .append(bic)
            .append(") и счет ")
            .append(roleWord)
            .append(" (")
            .append(a)
            .append(") найдены в базе мошенников. ID = ")
            .append(std::to_string(it->second))
            .append("  \r\n");
    key.assign(i);
    if (auto it = gByInn.find(key); it != gByInn.end())
        text.append("AntiDrop: ИНН ")
            .append(roleWord)
            .append(" (")
            .append(i)
            .append(") найден в базе мошенников. ID = ")
            .append(std::to_string(it->second))
            .append("  \r\n");
    if (gPnu.count(key))
        text.append("ИНН ").append(i).append(" найден в списке PNU (192-Т)\r\n");
    return text.size() != before ? -1 : 0;
}

// The sets, filled once. The list's numbers as the workplace gives them: the written
// workbook's column heads (its first "SZDATE", not "Дата") are read as the first entry.
void fillSets() {
    if (!gPnu.empty())
        return;
    for (int i = 0; i < kRows; ++i) {
        gByAcc.emplace("044525225 " + acc(4 * i), i + 2);
        gByInn.emplace(inn(4 * i + 2), i + 2);
        gPnu.insert(inn(4 * i + 1000003));
    }
}

void BM_CheckIT_HashSets(benchmark::State& state) {
    Setup& s = setup();
    // What the workplace's own party step writes of each payment: the sets must write the same.
    std::vector<std::string> workplaceTexts;
    {
        tq::registerUfebsWorkplaceServices();
        tq::cUFEBC w;
        setUpChecking(w, s);
        tq::PaymentChecks c(w);
        workplaceTexts = checkTexts(c, s);
    }
    fillSets();
    tq::PaymentChecks::setPartyCheck(&hashParty);
    tq::cUFEBC u;
    u.mInit();
    u.LDATE = tq::dateFromYmd(2024, 3, 15);
    tq::PaymentChecks checks(u);
    std::size_t hits = 0;
    for (auto _ : state) {
        checks.mCheckIT_Begin();
        hits = 0;
        for (const tq::EdAny& p : s.payments) {
            std::string text;
            bool checked = false;
            hits += checks.check(p, "01", text, checked) != 0;
        }
    }
    const bool same = checkTexts(checks, s) == workplaceTexts;
    tq::PaymentChecks::setPartyCheck(nullptr);
    benchmark::DoNotOptimize(hits);
    if (!tqbench::countIs(state, "flagged", hits, kFlagged))
        return;
    if (!same) {
        state.SkipWithError("the sets' texts are not the workplace's");
        return;
    }
    state.SetItemsProcessed(state.iterations() * kPayments);
}

// One run of the register check over the payments: the payments it flagged.
std::size_t checkRun(tq::PaymentChecks& checks, const Setup& s) {
    checks.mCheckIT_Begin();
    std::size_t hits = 0;
    for (const tq::EdAny& p : s.payments) {
        std::string text;
        bool checked = false;
        hits += checks.check(p, "01", text, checked) != 0;
    }
    return hits;
}

// The two above in alternate passes, each with its own party step set before it: the
// workplace's check over the sets', pass by pass.
void BM_CheckIT_WorkplaceOverHashSets(benchmark::State& state) {
    Setup& s = setup();
    fillSets();
    tq::registerUfebsWorkplaceServices();
    tq::cUFEBC w;
    setUpChecking(w, s);
    tq::PaymentChecks workplace(w);
    workplace.mCheckIT_Begin(); // the lists read from the workbooks once
    tq::cUFEBC u;
    u.mInit();
    u.LDATE = w.LDATE;
    tq::PaymentChecks sets(u);
    std::size_t workplaceHits = SIZE_MAX, setHits = SIZE_MAX;
    tqbench::alternatePassesEachFrom(
        state, [] { tq::registerUfebsWorkplaceServices(); }, "workplace",
        [&] { workplaceHits = std::min(workplaceHits, checkRun(workplace, s)); },
        [] { tq::PaymentChecks::setPartyCheck(&hashParty); }, "sets",
        [&] { setHits = std::min(setHits, checkRun(sets, s)); }, "workplace_over_sets");
    tq::PaymentChecks::setPartyCheck(nullptr);
    if (tqbench::countIs(state, "flagged", workplaceHits, kFlagged))
        tqbench::countIs(state, "sets_flagged", setHits, kFlagged);
}

constexpr int32_t kTop = 599999999;
// The bank's numbers kTop - kNumbers + 1 .. kTop are taken: the free ones handed out are the
// next kNumbers below them.
constexpr int64_t kFreeSum = int64_t(kNumbers) * (2 * int64_t(kTop - kNumbers) - kNumbers + 1) / 2;

void BM_EDNo_DayRegistry(benchmark::State& state) {
    int64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto u = std::make_unique<tq::cUFEBC>();
        u->mInit();
        u->SZCODE = kOwn;
        u->LDATE = tq::dateFromYmd(2024, 3, 15);
        u->LMINEDNO_TU = 1;
        u->LMAXEDNO_TU = kTop;
        for (int i = 0; i < kNumbers; ++i) {
            tq::DayServices::mAddED2List(*u, kOwn, u->LDATE, kTop - i);
            tq::DayServices::mAddED2List(*u, "4525000000", u->LDATE, kTop - i);
        }
        state.ResumeTiming();
        sum = 0;
        for (int i = 0; i < kNumbers; ++i)
            sum += tq::EdNoRegistry::mGetFreeEDNo_TU(*u);
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        u.reset();
        state.ResumeTiming();
        if (sum != kFreeSum)
            break;
    }
    if (tqbench::countIs(state, "free_sum_ok", sum == kFreeSum ? kNumbers : 0, kNumbers))
        state.SetItemsProcessed(state.iterations() * kNumbers);
}

void BM_EDNo_StdSet(benchmark::State& state) {
    int64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::set<int32_t> used;
        for (int i = 0; i < kNumbers; ++i)
            used.insert(kTop - i);
        state.ResumeTiming();
        sum = 0;
        int32_t hint = kTop;
        for (int i = 0; i < kNumbers; ++i) {
            int32_t n = hint;
            while (n >= 1 && used.count(n))
                --n;
            used.insert(n);
            hint = n - 1;
            sum += n;
        }
        benchmark::DoNotOptimize(sum);
        if (sum != kFreeSum)
            break;
    }
    if (tqbench::countIs(state, "free_sum_ok", sum == kFreeSum ? kNumbers : 0, kNumbers))
        state.SetItemsProcessed(state.iterations() * kNumbers);
}

BENCHMARK(BM_CheckIT_Workplace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckIT_HashSets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckIT_WorkplaceOverHashSets)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_EDNo_DayRegistry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EDNo_StdSet)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
