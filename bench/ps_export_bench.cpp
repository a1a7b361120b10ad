// The deal-passport export list of the form run over 5,000 passport files (one tag queue over
// every file, the day's archive folder listed once), beside pugixml loading the same files in
// the same run, and beside the floor under both: the folder listed and each file read whole,
// nothing parsed; the list is also timed beside each of the two in alternate passes.
#include "bench_count.h"
#include "bench_exchange.h"
#include "bench_pairs.h"
#include "exchange/core/exd.h"
#include "exchange/engine/form/form_run.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/deal_passports/ps_export.h"
#include "regulators/customs/fts_ps_list.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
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

// The form run of the export list over the tree's passports.
struct ExportList {
    tq::cExdFormRun run{exchange(), 0, tq::dateFromYmd(2019, 3, 5)};
    tq::Queue<tq::tqFtsPs> list;
    ExportList() {
        run.form.szFN = tq::fs::fromPosix((tree() / "req").string());
        run.step.szParam1 = "PS????????_????_????_?_?_1234_0000.xml";
        run.step.szParam2 = tq::fs::fromPosix((tree() / "out").string());
        run.step.szParam3 = "DC*.pdf";
    }
    void pass() {
        run.trace.free();
        tq::modules::customs::mFill_qFTS(run, list);
        benchmark::DoNotOptimize(list.items().data());
    }
    // The passports the last pass listed marked, their data read.
    std::size_t marked() const {
        std::size_t n = 0;
        for (const tq::tqFtsPs& r : list)
            n += r.M == "*" && !r.data.empty();
        return n;
    }
};

void BM_PsExportList(benchmark::State& state) {
    ExportList l;
    for (auto _ : state)
        l.pass();
    tqbench::countIs(state, "passports", l.marked(), kPassports);
}
BENCHMARK(BM_PsExportList)->Unit(benchmark::kMillisecond);

// pugixml loading every file: the passports it found.
std::size_t pugixmlPass() {
    std::size_t passports = 0;
    for (const auto& f : sfs::directory_iterator(tree() / "req")) {
        pugi::xml_document doc;
        if (doc.load_file(f.path().c_str()))
            passports += !doc.child("Doc").child("Head").child("Pasport").empty();
    }
    return passports;
}

void BM_PugixmlLoad(benchmark::State& state) {
    std::size_t passports = SIZE_MAX;
    for (auto _ : state)
        passports = std::min(passports, pugixmlPass());
    tqbench::countIs(state, "passports", passports, kPassports);
}
BENCHMARK(BM_PugixmlLoad)->Unit(benchmark::kMillisecond);

// The floor: every file read whole, nothing parsed; the files that hold a passport.
std::size_t readFilesPass(std::string& text) {
    std::size_t passports = 0;
    for (const auto& f : sfs::directory_iterator(tree() / "req")) {
        std::FILE* in = std::fopen(f.path().c_str(), "rb");
        if (!in)
            continue;
        text.resize(f.file_size());
        passports += std::fread(text.data(), 1, text.size(), in) == text.size() &&
                     text.find("<Pasport>") != std::string::npos;
        std::fclose(in);
    }
    return passports;
}

void BM_ReadFilesOnly(benchmark::State& state) {
    std::size_t passports = SIZE_MAX;
    std::string text;
    for (auto _ : state)
        passports = std::min(passports, readFilesPass(text));
    tqbench::countIs(state, "passports", passports, kPassports);
}
BENCHMARK(BM_ReadFilesOnly)->Unit(benchmark::kMillisecond);

// The list beside pugixml and beside the floor, each in alternate passes. The list's last pass
// and every pass of the other side are checked.
void BM_PsExportListOverPugixml(benchmark::State& state) {
    ExportList l;
    std::size_t passports = SIZE_MAX;
    tqbench::alternatePasses(
        state, "list", [&] { l.pass(); }, "pugixml",
        [&] { passports = std::min(passports, pugixmlPass()); }, "list_over_pugixml");
    if (tqbench::countIs(state, "passports", l.marked(), kPassports))
        tqbench::countIs(state, "pugixml_passports", passports, kPassports);
}
BENCHMARK(BM_PsExportListOverPugixml)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PsExportListOverReadFiles(benchmark::State& state) {
    ExportList l;
    std::size_t passports = SIZE_MAX;
    std::string text;
    tqbench::alternatePasses(
        state, "list", [&] { l.pass(); }, "read_files",
        [&] { passports = std::min(passports, readFilesPass(text)); }, "list_over_read_files");
    if (tqbench::countIs(state, "passports", l.marked(), kPassports))
        tqbench::countIs(state, "read_passports", passports, kPassports);
}
BENCHMARK(BM_PsExportListOverReadFiles)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace bench

BENCHMARK_MAIN();
