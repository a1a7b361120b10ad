// The 115-FZ operations browse over 30 days of archived 321-P tables, 20 files a day of 5,000
// records each, every record classified against the reference workbook and kept as a row of
// the tree; beside our plain DBF load of the same files (the same field list into one row of the
// browse's own type, its texts converted, no classification, nothing kept) and python3's dbfread
// reading them (every field). Each run checks the count of days, files and records it went through,
// and how they were classified, before its time counts. The browse is also timed beside the plain
// load in alternate passes.
#include "bench_count.h"
#include "bench_exchange.h"
#include "bench_pairs.h"

#include "formats/dbf.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/huge_pages.h"
#include "platform/picture.h"
#include "regulators/finmon/fz115_op_row.h"
#include "regulators/finmon/fz115_operations.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace bench {

namespace sfs = std::filesystem;
using tq::modules::finmon::cFz115Operations;

constexpr int kDays = 30, kFiles = 20, kRecords = 5000;
constexpr std::size_t kTotal = std::size_t(kDays) * kFiles * kRecords;

struct OpRec {
    double NUMB_P = 0;
    int32_t DATE_P = 0, DATA = 0, DATE_S = 0;
    tq::cstring<5> VO;
    tq::cstring<5> DOP_V;
    tq::cstring<5> PRIZ6001;
    tq::cstring<61> DESCR_1, PRIM_1;
};
TQ_RECORD(OpRec, TQ_FIELD(NUMB_P).name("NUMB_P"),
          TQ_FIELD(DATE_P).name("DATE_P").asKind(tq::Kind::Date),
          TQ_FIELD(DATA).name("DATA").asKind(tq::Kind::Date),
          TQ_FIELD(DATE_S).name("DATE_S").asKind(tq::Kind::Date), TQ_FIELD(VO).name("VO"),
          TQ_FIELD(DOP_V).name("DOP_V"), TQ_FIELD(PRIZ6001).name("PRIZ6001"),
          TQ_FIELD(DESCR_1).name("DESCR_1"), TQ_FIELD(PRIM_1).name("PRIM_1"))

int32_t first() {
    return tq::dateFromYmd(2024, 3, 1);
}
const char kKinds[] = "0123456789abcdefghij";

// The tree: one folder per day (yyyymmdd), its 20 tables; and the workbook under Spr.
const sfs::path& tree() {
    static const sfs::path root = [] {
        const sfs::path r = tqbench::scratchFolder("tq_bench_fz115_");
        tq::Queue<OpRec> q;
        const char* const vo[] = {"1001", "4005", "6001", "5007", "9001"};
        const char* const dop[] = {"0", "6001", "0", "6001", "0"};
        const char* const priz[] = {"0", "1850", "1450", "1405", "0"};
        for (int i = 0; i < kRecords; ++i) {
            OpRec o;
            o.NUMB_P = i + 1;
            o.DATE_P = o.DATA = o.DATE_S = first();
            o.VO = vo[i % 5];
            o.DOP_V = dop[i % 5];
            o.PRIZ6001 = priz[i % 5];
            o.DESCR_1 = "Операция по счету клиента номер " + std::to_string(i);
            o.PRIM_1 = "Примечание";
            q.add(o);
        }
        const std::string table = (r / "table.dbf").string();
        if (tq::cDBF().mQueue2DBF(table, q, tq::cDBF::kAnsi2Oem | tq::cDBF::kLabelNames) != 0)
            std::fprintf(stderr, "cannot write %s\n", table.c_str());
        for (int d = 0; d < kDays; ++d) {
            const int32_t day = first() + d;
            const sfs::path folder = r / tq::dateText(day, "@d12", true);
            sfs::create_directories(folder);
            const std::string dd = tq::dateText(day, "@d12", true).substr(6, 2);
            for (int f = 0; f < kFiles; ++f)
                sfs::copy_file(table, folder / ("25000" + std::string(1, kKinds[f]) + dd + ".dbf"));
        }
        sfs::create_directories(r / "Spr");
        const std::string script =
            "import sys, xlwt\n"
            "w = xlwt.Workbook(encoding='utf-8')\n"
            "s = [w.add_sheet(str(i)) for i in (1, 2, 3)]\n"
            "for i in range(400):\n"
            "    s[0].write(i, 0, str(1000 + i * 13)); s[0].write(i, 1, 'code %d' % i)\n"
            "for i in range(200):\n"
            "    s[1].write(i, 0, str(1400 + i * 3)); s[1].write(i, 1, 'sign %d' % i)\n"
            "for i, d in enumerate(['OZ', 'Val', 'Clients', 'FSFM', 'Cash']):\n"
            "    s[2].write(i, 0, d); s[2].write(i, 1, 'emp'); s[2].write(i, 2, 'chief')\n"
            "w.save(sys.argv[1])\n";
        const std::string cmd =
            "/usr/bin/python3 -c \"" + script + "\" " + (r / "Spr" / "PNS_375P.xls").string();
        if (std::system(cmd.c_str()) != 0)
            std::fprintf(stderr, "the workbook was not written\n");
        return r;
    }();
    return root;
}

tq::cEXD& exchange() {
    static tq::cEXD* x = [] {
        auto* e = new tq::cEXD;
        tqbench::setUpExchange(*e, tree());
        tq::fs::setStartFolder(tree().string());
        e->FFSFM_NEW = 0;
        e->SZBANKBIC = "044525000";
        return e;
    }();
    return *x;
}

// The browse of the 30 days, its rows counted by level and each record by what its kind made
// of it; false (the benchmark failed) when a count is not what the tables hold.
bool browsed(benchmark::State& state, const cFz115Operations& m) {
    std::size_t days = 0, files = 0, records = 0, classified = 0;
    for (std::size_t i = 1; i <= m.rows.records(); ++i) {
        const int32_t level = m.rows.level(i);
        days += level == 1;
        files += level == 2;
        if (level == 3) {
            ++records;
            const auto* k = m.rows.kindOf(i);
            classified += k && (k->CHECK_1_1 || k->CHECK_1_3);
        }
    }
    if (!tqbench::countIs(state, "days", days, std::size_t(kDays)) ||
        !tqbench::countIs(state, "files", files, std::size_t(kDays) * kFiles) ||
        !tqbench::countIs(state, "records", records, kTotal) ||
        !tqbench::countIs(state, "classified", classified, kTotal) ||
        !tqbench::countIs(state, "unclassified", m.unclassified, std::size_t(0)))
        return false;
    // The last record as the window shows it: its number, codes and the department's names.
    const auto& last = m.rows[m.rows.records()];
    if (last.LLEVEL != 3 || last.NUMB_P != kRecords || last.SZSTR.str() != "5000" ||
        last.VO.str() != "9001" || last.SZFIO1.str() != "emp") {
        state.SkipWithError("the last row is not the last record as read");
        return false;
    }
    return true;
}

std::unique_ptr<cFz115Operations> browser() {
    auto m = std::make_unique<cFz115Operations>(exchange());
    m->mask = tq::fs::fromPosix(tree().string()) + "\\~y4~~m2~~d2~\\~BankBIC5-9~?~d2~.*";
    m->dateFrom = first();
    m->dateTo = first() + kDays - 1;
    m->readWorkbook();
    return m;
}

// "Загрузить" in a window just opened: a model of its own for each run, its rows made anew.
void browseLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<cFz115Operations> m = browser();
        state.ResumeTiming();
        m->load();
        state.PauseTiming();
        const bool ok = browsed(state, *m);
        m.reset();
        state.ResumeTiming();
        if (!ok)
            return;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kTotal));
}
BENCHMARK(browseLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Загрузить" again in the same window: the rows' room of the last load is filled again.
void browseReload(benchmark::State& state) {
    std::unique_ptr<cFz115Operations> m = browser();
    m->load();
    for (auto _ : state) {
        m->load();
        if (!browsed(state, *m))
            return;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kTotal));
}
BENCHMARK(browseReload)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of any browse that keeps every record as a row: the room its rows hold for these
// tables (taken from a load), taken fresh on huge pages and written once. The plain load keeps
// nothing, so its memory is used again from file to file; a browse of 3 million rows cannot be
// faster than the plain load and this.
void rowsRoomFloor(benchmark::State& state) {
    std::unique_ptr<cFz115Operations> m = browser();
    m->load();
    if (!browsed(state, *m))
        return;
    const std::size_t bytes = m->rows.bytes();
    m.reset();
    state.counters["MB"] = double(bytes) / (1 << 20);
    for (auto _ : state) {
        auto* p = static_cast<char*>(::operator new(bytes, std::align_val_t(tq::kHugePage)));
        tq::adviseHugePages(p, bytes);
        std::memset(p, 1, bytes);
        benchmark::DoNotOptimize(p);
        state.PauseTiming();
        ::operator delete(p, std::align_val_t(tq::kHugePage));
        state.ResumeTiming();
    }
}
BENCHMARK(rowsRoomFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

// CP866 -> CP1251 byte by byte, in place, as the browse converts its two heap texts.
void fromOem(std::string& s) {
    static const std::array<char, 256> table = [] {
        std::string all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[std::size_t(i)] = char(i);
        const std::string conv = tq::cp866ToCp1251(all);
        std::array<char, 256> t{};
        std::copy_n(conv.begin(), 256, t.begin());
        return t;
    }();
    for (char& c : s)
        c = table[static_cast<unsigned char>(c)];
}

// The plain load of every table, as the browse reads them: every record's listed fields read
// into the browse's own row type from NUMB_P on, one row kept for the whole load and cleared
// before each record as the browse clears it, its two heap texts converted as the browse
// converts them; nothing classified or kept. The records read.
std::size_t plainPass() {
    tq::modules::finmon::tqFz115OpRow rec;
    std::size_t records = 0;
    tq::DbfQueueSink sink{
        &tq::descriptor<tq::modules::finmon::tqFz115OpRow>(), &rec,
        [&] {
            rec.NUMB_P = 0;
            rec.DATE_P = rec.DATA = rec.DATE_S = 0;
            for (char* code : {rec.VO.data(), rec.DOP_V.data(), rec.PRIZ6001.data()})
                *code = 0;
            rec.DESCR_1.clear();
            rec.PRIM_1.clear();
        },
        [&] {
            fromOem(rec.DESCR_1.s);
            fromOem(rec.PRIM_1.s);
            benchmark::DoNotOptimize(rec.NUMB_P);
            ++records;
        }};
    const int numbP = tq::descriptor<tq::modules::finmon::tqFz115OpRow>().indexOf("NUMB_P");
    for (int d = 0; d < kDays; ++d) {
        const int32_t day = first() + d;
        const sfs::path folder = tree() / tq::dateText(day, "@d12", true);
        const std::string dd = tq::dateText(day, "@d12", true).substr(6, 2);
        for (int f = 0; f < kFiles; ++f) {
            const std::size_t before = records;
            if (tq::cDBF().mDBF2Queue(
                    (folder / ("25000" + std::string(1, kKinds[f]) + dd + ".dbf")).string(), sink,
                    tq::cDBF::kOem2Ansi, numbP,
                    "NUMB_P,DATE_P,DATA,DATE_S,VO,DOP_V,PRIZ6001,DESCR_1,PRIM_1") != 0)
                records = before; // a table refused counts none of its records
        }
    }
    return records;
}

void plainLoad(benchmark::State& state) {
    for (auto _ : state)
        if (!tqbench::countIs(state, "records", plainPass(), kTotal))
            return;
    state.SetItemsProcessed(state.iterations() * int64_t(kTotal));
}
BENCHMARK(plainLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Загрузить" again in the same window and the plain load in alternate passes: the browse over
// the plain load, pass by pass. The browse's last rows and every plain load are checked.
void browseReloadOverPlainLoad(benchmark::State& state) {
    std::unique_ptr<cFz115Operations> m = browser();
    m->load();
    std::size_t records = SIZE_MAX;
    tqbench::alternatePasses(
        state, "browse", [&] { m->load(); }, "plain",
        [&] { records = std::min(records, plainPass()); }, "browse_over_plain");
    if (browsed(state, *m))
        tqbench::countIs(state, "plain_records", records, kTotal);
}
BENCHMARK(browseReloadOverPlainLoad)->Unit(benchmark::kMillisecond)->Iterations(4);

void pythonDbfread(benchmark::State& state) {
    const std::string script = "import sys, glob, dbfread\n"
                               "n = 0\n"
                               "for f in sorted(glob.glob(sys.argv[1] + '/2*/*.dbf')):\n"
                               "    for r in dbfread.DBF(f, encoding='cp866'):\n"
                               "        n += 1\n"
                               "print(n)\n";
    const std::string cmd = "/usr/bin/python3 -c \"" + script + "\" " + tree().string();
    for (auto _ : state) {
        std::FILE* p = popen(cmd.c_str(), "r");
        char line[64] = {};
        // The count it printed, and its exit: a script that failed after the count fails too.
        const bool printed = p && std::fgets(line, sizeof line, p);
        if (!p || pclose(p) != 0 || !printed) {
            state.SkipWithError("dbfread did not run");
            return;
        }
        if (!tqbench::countIs(state, "records", std::size_t(std::atoll(line)), kTotal))
            return;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kTotal));
}
BENCHMARK(pythonDbfread)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace bench

BENCHMARK_MAIN();
