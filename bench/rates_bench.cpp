// The exchange-rate download's day: 100,000 trades in portions of 5,000 rows as the exchange's
// statistics service sends them. Our load of the day (read, sort by trade number) and the rate
// computation, beside Python's csv module loading and sorting the same files (run as a
// subprocess and timed in the same run, and in alternate passes). Each side checks it read
// every trade.
#include "bench_count.h"
#include "bench_pairs.h"
#include "platform/clock.h"
#include "platform/fixed_clock.h"
#include "platform/fs.h"
#include "rates/moex.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace sfs = std::filesystem;

constexpr int kTrades = 100000;
constexpr int kPortion = 5000;

struct Day {
    sfs::path root;
    std::string folder;
    tq::FixedClock clock{
        tq::epochFromLocal(tq::dateFromYmd(2026, 3, 2), tq::clockFromHms(18, 0, 0))};
    bool ok = false;

    Day() {
        char tmpl[] = "/tmp/tq_rates_bench_XXXXXX";
        if (!mkdtemp(tmpl))
            return;
        root = tmpl;
        folder = (root / "20260302").string();
        sfs::create_directories(folder);
        for (int first = 0; first < kTrades; first += kPortion) {
            char name[64];
            std::snprintf(name, sizeof name, "/trades_USD_%011d.csv", first ? 1000000 + first : 0);
            std::ofstream f(folder + name, std::ios::binary);
            f << "\ntrades\nTRADENO;TRADETIME;BOARDID;SECID;PRICE;QUANTITY;VALUE;PERIOD;"
                 "TRADETIME_GRP;SYSTIME;BUYSELL;DECIMALS\n";
            // Each portion newest first, as the lines are walked from the last.
            for (int i = first + kPortion - 1; i >= first; --i) {
                const int s = 36000 + i * 28800 / kTrades; // 10:00 .. 18:00
                char line[200];
                std::snprintf(line, sizeof line,
                              "%d;%02d:%02d:%02d;CETS;USD000000TOD;%d.%04d;%d;%d;N;1000;2026-03-02 "
                              "%02d:%02d:%02d;B;4\n",
                              1000000 + i, s / 3600, s / 60 % 60, s % 60, 70 + i % 3, i % 10000,
                              1 + i % 50, 70000 + i, s / 3600, s / 60 % 60, s % 60);
                f << line;
            }
        }
        ok = true;
    }
    ~Day() {
        std::error_code ec;
        if (!root.empty())
            sfs::remove_all(root, ec);
    }
};

Day& day() {
    static Day d;
    return d;
}

// Our load of the day and its rates: the trades read, 0 when no rate came of them.
std::size_t ourPass(Day& d) {
    tq::cMOEX m;
    m.mInit();
    m.WORKDAY = tq::today();
    m.SET.PATHROOT = d.root.string() + "/";
    m.SET.FILEOUT = (d.root / "out" / "CurRates.txt").string();
    m.mLoadDay();
    m.mComputeRates();
    benchmark::DoNotOptimize(m.CUR[0].rate);
    return m.CUR[0].rate == 0 ? 0 : m.CUR[0].trades.records();
}

const std::string kScript = "import csv, glob, sys\n"
                            "rows = []\n"
                            "for p in sorted(glob.glob(sys.argv[1] + '/trades_USD_*.csv')):\n"
                            "    with open(p, newline='') as f:\n"
                            "        for r in csv.reader(f, delimiter=';'):\n"
                            "            if len(r) > 9 and r[9].startswith('2026-03-02'):\n"
                            "                rows.append(r)\n"
                            "rows.sort(key=lambda r: int(r[0]))\n"
                            "print(len(rows))\n";

// Python's csv module loading and sorting the same files: the trades it printed; -1 when it did
// not run or did not exit with 0 (a script that failed after the count fails too).
long pythonPass(Day& d) {
    FILE* p =
        popen(("/usr/bin/python3 - " + d.folder + " <<'EOF'\n" + kScript + "EOF\n").c_str(), "r");
    char buf[64] = {};
    const bool printed = p && std::fgets(buf, sizeof buf, p);
    if (!p || pclose(p) != 0 || !printed)
        return -1;
    return std::atol(buf);
}

void BM_OurDayLoadAndRates(benchmark::State& state) {
    Day& d = day();
    if (!d.ok) {
        state.SkipWithError("no temporary folder");
        return;
    }
    tq::setClock(&d.clock);
    for (auto _ : state) {
        if (ourPass(d) != static_cast<std::size_t>(kTrades)) {
            tq::setClock(nullptr);
            state.SkipWithError("the day was not read whole");
            return;
        }
    }
    tq::setClock(nullptr);
    state.SetItemsProcessed(state.iterations() * kTrades);
}

void BM_PythonCsvLoadAndSort(benchmark::State& state) {
    Day& d = day();
    if (!d.ok) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        const long read = pythonPass(d);
        if (read < 0) {
            state.SkipWithError("python3 did not run");
            return;
        }
        if (read != kTrades) {
            state.SkipWithError("python3 did not read every trade");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTrades);
}

// The two in alternate passes: ours over Python's, pass by pass; every pass of each checked.
void BM_OursOverPythonCsv(benchmark::State& state) {
    Day& d = day();
    if (!d.ok) {
        state.SkipWithError("no temporary folder");
        return;
    }
    tq::setClock(&d.clock);
    std::size_t ours = SIZE_MAX;
    long python = LONG_MAX;
    tqbench::alternatePasses(
        state, "ours", [&] { ours = std::min(ours, ourPass(d)); }, "python",
        [&] { python = std::min(python, pythonPass(d)); }, "ours_over_python");
    tq::setClock(nullptr);
    if (tqbench::countIs(state, "trades", ours, kTrades))
        tqbench::countIs(state, "python_trades", std::size_t(std::max(python, 0L)), kTrades);
}

BENCHMARK(BM_OurDayLoadAndRates)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PythonCsvLoadAndSort)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OursOverPythonCsv)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
