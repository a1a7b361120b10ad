// A day of service messages at the cap: one PacketESID of 50,000 messages of one type (ED201,
// ED205, ED206 or ED211, each statement with one entry), loaded as the workplace loads a day (the
// day load, then the day tree with its statement list, the links and the lists). Each load runs
// in a fresh process of this program (started again with --child), which checks that every
// message was taken in before it reports: the load's time, the peak resident set above the
// process's own before the load, that peak over the size of the day's file, and what the day's
// tag queue holds of it. Beside it our bare parse of the same file and libxml2's pull reader,
// in this process.
#include "bench_count.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "shell/program.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_day.h"

#include "day_parse.h"
#include "run_quiet.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kMessages = 50000;
const char* const kTypes[] = {"ED201", "ED205", "ED206", "ED211"};

std::string rootOf(const std::string& type) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/tq_bench_service_day_" + type;
}

std::string message(const std::string& type, int no) {
    char b[1024];
    const char* key = "EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" EDReceiver=\"4525999000\"";
    if (type == "ED201")
        std::snprintf(b, sizeof b,
                      "<ED201 EDNo=\"%d\" %s CtrlCode=\"0021\" CtrlTime=\"2026-03-05T10:00:00Z\">"
                      "<Annotation>Ошибка в реквизитах</Annotation><EDRefID EDNo=\"%d\" "
                      "EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED201>\n",
                      no, key, no);
    else if (type == "ED205")
        std::snprintf(b, sizeof b,
                      "<ED205 EDNo=\"%d\" %s StatusStateCode=\"01\"><InitialED EDNo=\"%d\" "
                      "EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/><EDRefID EDNo=\"%d\" "
                      "EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED205>\n",
                      no, key, no, no);
    else if (type == "ED206")
        std::snprintf(b, sizeof b,
                      "<ED206 EDNo=\"%d\" %s Acc=\"30101810400000000999\" BICCorr=\"044525000\" "
                      "Sum=\"%d\" TransDate=\"2026-03-05\" TransTime=\"10:00:00\" DC=\"1\">"
                      "<AccDoc AccDocNo=\"%d\" AccDocDate=\"2026-03-05\"/><EDRefID EDNo=\"%d\" "
                      "EDDate=\"2026-03-05\" EDAuthor=\"4583001999\"/></ED206>\n",
                      no, key, 100 + no, no % 999999 + 1, no);
    else
        // The balance the statement closes with is what its one debit leaves of the opening.
        std::snprintf(b, sizeof b,
                      "<ED211 EDNo=\"%d\" %s AbstractKind=\"1\" InquirySession=\"1\" "
                      "Acc=\"30101810400000000999\" BIC=\"044525999\" EnterBal=\"%d\" "
                      "DebetSum=\"%d\" OutBal=\"0\" AbstractDate=\"2026-03-05\" "
                      "EndTime=\"18:00:00\"><TransInfo AccDocNo=\"%d\" AccDocDate=\"2026-03-05\" "
                      "BICCorr=\"044525225\" DC=\"1\" Sum=\"%d\" TurnoverKind=\"1\" "
                      "TransKind=\"01\" PayerPersonalAcc=\"40702810100000000001\" "
                      "PayeePersonalAcc=\"40702810500000000001\"><EDRefID EDNo=\"%d\" "
                      "EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></TransInfo></ED211>\n",
                      no, key, 100 + no, 100 + no, no % 999999 + 1, 100 + no, no);
    return b;
}

// The day's one file; kept from an earlier run of the same generator (the marker names it).
std::string dayFile(const std::string& type) {
    const std::string root = rootOf(type);
    const std::string folder = root + "/vp2603/05";
    const std::string file = folder + "/PESID_05_000900000.xml";
    const std::string marker = root + "/complete-2";
    if (std::filesystem::exists(marker))
        return file;
    std::filesystem::create_directories(folder);
    std::string s = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<PacketESID "
                    "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"900000\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" EDQuantity=\"" +
                    std::to_string(kMessages) + "\">\n";
    for (int i = 1; i <= kMessages; ++i)
        s += message(type, i); // literals are CP1251
    s += "</PacketESID>\n";
    std::ofstream(file, std::ios::binary) << s;
    std::ofstream(root + "/zn_UFEBC.ini") << "[UFEBC]\r\nBIC=044525999\r\n";
    std::ofstream(marker) << "1";
    return file;
}

int64_t peakBytes() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<int64_t>(ru.ru_maxrss) * 1024;
}

int64_t rssBytes() {
    std::ifstream f("/proc/self/statm");
    long long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

int runChild(const std::string& type) {
    const std::string file = dayFile(type);
    tq::assembleUfebs();
    tq::cUFEBC u;
    const std::string root = rootOf(type);
    u.INIFILE = root + "/zn_UFEBC.ini";
    u.mInit();
    u.mReadINI();
    u.SZPATHMASK = root + "/vpГГММ/ДД/";
    const int32_t day = tq::dateFromYmd(2026, 3, 5);
    const int64_t before = rssBytes();
    const auto t0 = std::chrono::steady_clock::now();
    if (tq::DayBase(u).mLoadDay(day) != 0)
        return 2;
    tq::WorkplaceDay wd(u);
    tq::WorkplaceDay::mSetEDNoRanges(u, day);
    tq::cED_Tree& tree = tq::edTree(u);
    tree.PQU.free();
    tree.mBuildTree();
    wd.mAfterLoad();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const tq::EdDayList* l = u.PQ(type);
    const std::size_t loaded = l ? l->records() : 0;
    // A statement's entry goes to the day's entry list and to the statement list of the tree.
    if (loaded != kMessages ||
        (type == "ED211" && u.PQTRANSINFO->records() != static_cast<std::size_t>(kMessages)))
        return 3;
    // The day's tag queue stays with the day (the tag window shows it): its share of the peak.
    const std::size_t tags = u.PQXML->memoryBytes();
    std::printf("%zu %.3f %lld %lld %lld %zu\n", loaded, ms, static_cast<long long>(peakBytes()),
                static_cast<long long>(before),
                static_cast<long long>(std::filesystem::file_size(file)), tags);
    return 0;
}

void BM_ServiceDay(benchmark::State& state) {
    const std::string type = kTypes[state.range(0)];
    state.SetLabel(type);
    (void)dayFile(type);
    double loaded = 0, ms = 0, peak = 0, before = 0, size = 0, tags = 0;
    for (auto _ : state) {
        std::string out;
        const bool ran = tq::bench::runSelfChild("ufebs_service_day_bench", type, out);
        if (!ran || std::sscanf(out.c_str(), "%lf %lf %lf %lf %lf %lf", &loaded, &ms, &peak,
                                &before, &size, &tags) != 6) {
            state.SkipWithError("the child's load failed or took in fewer messages");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    // The child checked its load; what it printed must say so too.
    if (!tqbench::countIs(state, "messages", static_cast<std::size_t>(loaded), kMessages) ||
        size <= 0) {
        if (size <= 0)
            state.SkipWithError("the child gave no file size");
        return;
    }
    state.counters["file_MB"] = size / (1 << 20);
    state.counters["peak_MB"] = peak / (1 << 20);
    state.counters["peak_above_start_MB"] = (peak - before) / (1 << 20);
    state.counters["peak_per_file"] = (peak - before) / size;
    state.counters["peak_per_message_B"] = (peak - before) / loaded;
    state.counters["tags_MB"] = tags / (1 << 20);
}

void BM_OurParse(benchmark::State& state) {
    const char* type = kTypes[state.range(0)];
    tqbench::ourDayParse(state, {dayFile(type)}, kMessages, type);
}

void BM_Libxml2Parse(benchmark::State& state) {
    const char* type = kTypes[state.range(0)];
    tqbench::libxml2DayParse(state, {dayFile(type)}, kMessages, type);
}

BENCHMARK(BM_ServiceDay)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurParse)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Parse)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tq::bench::mainWithChild(argc, argv,
                                    [](const std::string& arg) { return runChild(arg); });
}
