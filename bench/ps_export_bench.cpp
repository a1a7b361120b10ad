// The deal-passport export list of the form run over 5,000 passport files (one tag queue over
// every file, the day's archive folder listed once), beside pugixml loading the same files in
// the same run, and beside the floor under both: the folder listed and each file read whole,
// nothing parsed.
#include "bench_count.h"
#include "bench_exchange.h"
#include "exchange/core/exd.h"
#include "exchange/engine/form/form_run.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/deal_passports/ps_export.h"
#include "regulators/customs/fts_ps_list.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

namespace sfs = std::filesystem;

constexpr int kPassports = 5000;

std::string passportName(int n) {
    char b[64];
    std::snprintf(b, sizeof b, "PS%08d_1234_0000_1_9_1234_0000.xml", n);
    return b;
}

const sfs::path& tree() {
    static const sfs::path& root = []() -> const sfs::path& {
        const sfs::path& r = tqbench::scratchFolder("tq_bench_ps_");
        sfs::create_directories(r / "req");
        sfs::create_directories(r / "arh" / "2019" / "03" / "05");
        for (int n = 0; n < kPassports; ++n) {
            char ps[32];
            std::snprintf(ps, sizeof ps, "%08d/1234/0000/1/9", n);
            std::ofstream(r / "req" / passportName(n))
                << "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Doc><Head><Pasport>" << ps
                << "</Pasport><date>20190304101010</date><Date>01.02.2019</Date>"
                   "<Resident>ООО &quot;Ромашка&quot;</Resident></Head><Body><Contract><Item>"
                   "<D115>1</D115><D116>02.03.2019</D116></Item></Contract></Body></Doc>";
        }
        return r;
    }();
    return root;
}

tq::cEXD& exchange() {
    static tq::cEXD* e = [] {
        auto* x = new tq::cEXD;
        // The run's log files go into the tree, not where the benchmark was started.
        tq::fs::setStartFolder(tree().string() + "/");
        tqbench::setUpExchange(*x, tree());
        x->moduleSettings.set(tq::customs_keys::szFTSSavePath,
                              tq::fs::fromPosix((tree() / "arh").string()) + "\\");
        x->SZBANKREGN = "1234";
        x->SZNUMFIL = "0";
        return x;
    }();
    return *e;
}

void BM_PsExportList(benchmark::State& state) {
    tq::cEXD& e = exchange();
    tq::cExdFormRun run(e, 0, tq::dateFromYmd(2019, 3, 5));
    run.form.szFN = tq::fs::fromPosix((tree() / "req").string());
    run.step.szParam1 = "PS????????_????_????_?_?_1234_0000.xml";
    run.step.szParam2 = tq::fs::fromPosix((tree() / "out").string());
    run.step.szParam3 = "DC*.pdf";
    tq::Queue<tq::tqFtsPs> list;
    for (auto _ : state) {
        run.trace.free();
        tq::modules::customs::mFill_qFTS(run, list);
        benchmark::DoNotOptimize(list.items().data());
    }
    std::size_t marked = 0;
    for (const tq::tqFtsPs& r : list)
        marked += r.M == "*" && !r.data.empty();
    tqbench::countIs(state, "passports", marked, kPassports);
}
BENCHMARK(BM_PsExportList)->Unit(benchmark::kMillisecond);

void BM_PugixmlLoad(benchmark::State& state) {
    std::size_t passports = 0;
    for (auto _ : state) {
        passports = 0;
        for (const auto& f : sfs::directory_iterator(tree() / "req")) {
            pugi::xml_document doc;
            if (doc.load_file(f.path().c_str()))
                passports += !doc.child("Doc").child("Head").child("Pasport").empty();
        }
    }
    tqbench::countIs(state, "passports", passports, kPassports);
}
BENCHMARK(BM_PugixmlLoad)->Unit(benchmark::kMillisecond);

void BM_ReadFilesOnly(benchmark::State& state) {
    std::size_t passports = 0;
    std::string text;
    for (auto _ : state) {
        passports = 0;
        for (const auto& f : sfs::directory_iterator(tree() / "req")) {
            std::FILE* in = std::fopen(f.path().c_str(), "rb");
            if (!in)
                continue;
            text.resize(f.file_size());
            passports += std::fread(text.data(), 1, text.size(), in) == text.size() &&
                         text.find("<Pasport>") != std::string::npos;
            std::fclose(in);
        }
    }
    tqbench::countIs(state, "passports", passports, kPassports);
}
BENCHMARK(BM_ReadFilesOnly)->Unit(benchmark::kMillisecond);

} // namespace bench

BENCHMARK_MAIN();
