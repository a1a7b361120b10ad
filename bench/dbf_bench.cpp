// Loading a 100,000-record directory of banks (the shape of the Bank of Russia's BNKSEEK
// table: 14 columns, 281-byte records) from DBF into a queue, by position and by name list,
// with and without the CP866 conversion.
#include "formats/dbf.h"
#include "platform/clock.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace bench {

// Times reading one generated DBF file back through tq::cDBF: whole records matched by position,
// two columns picked by a name list, and the record count alone. The file is built by the first
// call to directory(), which each benchmark makes ahead of its timed loop, so generating the data
// stays out of the figures. Every pass checks the return code and the count, and the two loads
// also compare the last entry with what was written, so a wrong read ends in an error instead of a
// time.
struct Bnkseek {
    tq::string<4> REAL;
    tq::string<2> PZN;
    tq::string<1> UER;
    tq::string<2> RGN;
    tq::string<6> IND;
    tq::string<1> TNP;
    tq::string<25> NNP;
    tq::string<30> ADR;
    tq::string<9> RKC;
    tq::string<45> NAMEP;
    tq::string<9> NEWNUM;
    tq::string<25> TELEF;
    tq::string<20> KSNP;
    int32_t DATE_IN = 0;
};
TQ_RECORD(Bnkseek, TQ_FIELD(REAL).name("REAL"), TQ_FIELD(PZN).name("PZN"),
          TQ_FIELD(UER).name("UER"), TQ_FIELD(RGN).name("RGN"), TQ_FIELD(IND).name("IND"),
          TQ_FIELD(TNP).name("TNP"), TQ_FIELD(NNP).name("NNP"), TQ_FIELD(ADR).name("ADR"),
          TQ_FIELD(RKC).name("RKC"), TQ_FIELD(NAMEP).name("NAMEP"), TQ_FIELD(NEWNUM).name("NEWNUM"),
          TQ_FIELD(TELEF).name("TELEF"), TQ_FIELD(KSNP).name("KSNP"),
          TQ_FIELD(DATE_IN).name("DATE_IN").asKind(tq::Kind::Date))

struct Pair {
    // Each member is one larger than the column it receives: 10 against 9 for NEWNUM, 46 against
    // 45 for NAMEP.
    tq::cstring<10> BIC;
    tq::cstring<46> NAME;
};
TQ_RECORD(Pair, TQ_FIELD(BIC), TQ_FIELD(NAME))

const std::string& directory() {
    static const std::string path = [] {
        // The process id in the name keeps runs going on at the same time from writing over each
        // other's file.
        std::string p = (std::filesystem::temp_directory_path() /
                         ("tq_bench_bnkseek_" + std::to_string(getpid()) + ".dbf"))
                            .string();
        tq::Queue<Bnkseek> q;
        // One record is reused for all rows; REAL is never assigned and keeps its initial value.
        Bnkseek b;
        for (int i = 0; i < 100000; ++i) {
            b.PZN = "00";
            b.UER = "3";
            // The remainder keeps this at 10 to 99, always two characters, as wide as the field.
            b.RGN = std::to_string(10 + i % 90);
            b.IND = std::to_string(100000 + i);
            b.TNP = "1";
            b.NNP = "Москва";
            b.ADR = "ул. Неглинная, д. " + std::to_string(i % 200);
            b.RKC = "044525000";
            b.NAMEP = "ПАО Банк номер " + std::to_string(i);
            b.NEWNUM = std::to_string(44525000 + i);
            b.TELEF = "+7 495 000-00-00";
            // Eight digits and a twelve-digit number fill the 20 characters exactly.
            b.KSNP = "30101810" + std::to_string(100000000000LL + i);
            // Days stop at 28, so every month accepts them: i = 99999 gives year 2019, month 4,
            // day 12.
            b.DATE_IN = tq::dateFromYmd(2000 + i % 20, 1 + i % 12, 1 + i % 28);
            q.add(b);
        }
        tq::cDBF dbf;
        if (dbf.mQueue2DBF(p, q, tq::cDBF::kAnsi2Oem) != 0)
            std::fprintf(stderr, "cannot write %s\n", p.c_str());
        std::atexit([] { std::filesystem::remove(directory()); });
        return p;
    }();
    return path;
}

// The last entry of the directory as it was written: its number, and its name when the load
// converts the names back.
const std::string lastNumber = std::to_string(44525000 + 99999);
const std::string_view lastName = "ПАО Банк номер 99999";

// A field's text as a fixed-width column holds it: without the blanks that fill it out.
std::string_view unpadded(std::string_view s) {
    // The empty check comes first because back() needs a character; a field of blanks ends as an
    // empty view.
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

void loadByPosition(benchmark::State& state) {
    const std::string& file = directory();
    tq::cDBF dbf;
    // Without conversion the name stays in CP866 and cannot equal lastName, so only the number,
    // plain digits, is compared.
    const bool converted = state.range(0) == tq::cDBF::kOem2Ansi;
    for (auto _ : state) {
        tq::Queue<Bnkseek> q;
        q.items().reserve(100000);
        int rc = dbf.mDBF2Queue(file, q, int(state.range(0)));
        // The count is tested before back() is used below, which needs a non-empty queue.
        if (rc != 0 || q.records() != 100000) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(q.items().data());
        const Bnkseek& last = q.items().back();
        if (unpadded(last.NEWNUM.view()) != lastNumber ||
            (converted && unpadded(last.NAMEP.view()) != lastName)) {
            state.SkipWithError("the last entry does not read back as it was written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(file)));
}
BENCHMARK(loadByPosition)->Arg(0)->Arg(tq::cDBF::kOem2Ansi)->Unit(benchmark::kMillisecond);

void loadByList(benchmark::State& state) {
    const std::string& file = directory();
    tq::cDBF dbf;
    for (auto _ : state) {
        tq::Queue<Pair> q;
        // The list's order decides the targets: NEWNUM goes to BIC and NAMEP to NAME, though the
        // names differ.
        int rc = dbf.mDBF2Queue(file, q, tq::cDBF::kOem2Ansi, 0, "NEWNUM,NAMEP");
        if (rc != 0 || q.records() != 100000) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(q.items().data());
        const Pair& last = q.items().back();
        if (unpadded(last.BIC.view()) != lastNumber || unpadded(last.NAME.view()) != lastName) {
            state.SkipWithError("the last pair does not read back as it was written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(loadByList)->Unit(benchmark::kMillisecond);

void recordCount(benchmark::State& state) {
    const std::string& file = directory();
    tq::cDBF dbf;
    for (auto _ : state) {
        // Reset on each pass, so a count left by an earlier one cannot satisfy the check.
        int32_t n = 0;
        const int rc = dbf.mGetRecCount(file, n);
        benchmark::DoNotOptimize(n);
        if (rc != 0 || n != 100000) {
            state.SkipWithError("wrong record count");
            return;
        }
    }
}
BENCHMARK(recordCount);

} // namespace bench

BENCHMARK_MAIN();
