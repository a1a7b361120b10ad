// ARJ extraction of many small members into one folder: our road (list, unpack each member,
// write it through the file layer, as the test-support tool's arj-x does) against `arj e`
// extracting the same archive, and against the floor: creating the same files with the same
// bytes by plain system calls. All three run in the same run. The argument is the member
// count; the rate ("members_per_s") stays flat when extraction is linear in the count, and
// "us_per_member" compares directly with the floor's.
#include "formats/arj/unarj.h"
#include "formats/member_path.h"
#include "platform/fs.h"
#include "run_quiet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace sfs = std::filesystem;

using tq::bench::runQuiet;

// A stored archive of `count` members of a few bytes each, written with our writer (the arj
// tool reads it: the writer's tests hold that).
struct Archive {
    sfs::path dir;
    std::string bytes;

    explicit Archive(int count) {
        char tmpl[] = "/tmp/tq_arjx_bench_XXXXXX";
        if (!mkdtemp(tmpl))
            return;
        dir = tmpl;
        std::vector<std::string> names(static_cast<std::size_t>(count));
        std::vector<tq::ArjMemberIn> members;
        static const char data[] = "member";
        for (int i = 0; i < count; ++i) {
            char n[32];
            std::snprintf(n, sizeof n, "F%06d.TXT", i);
            names[static_cast<std::size_t>(i)] = n;
        }
        for (const std::string& n : names)
            members.push_back({n, data, 6, 0, 0});
        tq::cUnArj arj;
        uint32_t length = 0;
        if (arj.mARJ_WriteMembers("MANY.ARJ", members, bytes, length) != 0) {
            bytes.clear();
            return;
        }
        bytes.resize(length);
        std::ofstream(dir / "many.arj", std::ios::binary) << bytes;
    }
    ~Archive() {
        std::error_code ec;
        if (!dir.empty())
            sfs::remove_all(dir, ec);
    }
    sfs::path freshOut() const {
        std::error_code ec;
        sfs::remove_all(dir / "out", ec);
        sfs::create_directory(dir / "out");
        return dir / "out";
    }
};

void perMember(benchmark::State& state, int count) {
    state.counters["members_per_s"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
    // Microseconds a member: the inverse of a rate of millionths of members.
    state.counters["us_per_member"] =
        benchmark::Counter(double(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// Our road for every member of the archive into `out`; false when a member fails.
bool extractOurs(const Archive& a, tq::cUnArj& arj, const std::string& out) {
    tq::Queue<tq::qArjList> list;
    arj.mARJ_ListBuff(a.bytes.data(), static_cast<uint32_t>(a.bytes.size()), list);
    tq::MemberTarget target(out, '/');
    for (const tq::qArjList& r : list) {
        if (r.LEVEL != 2)
            continue;
        std::string path, block;
        if (!target.pathOf(r.SZFN.view(), path) ||
            arj.mUnARJ_Buff2Heap(a.bytes.data() + r.LDATAOFFSET, r.COMPRESSED_SIZE, block, r.METHOD,
                                 r.LCRC, r.ORIGINAL_SIZE) != 0 ||
            !target.write(path, block))
            return false;
    }
    return true;
}

// The floor: the same files with the same bytes, each created, written and closed.
bool createFiles(int count, const std::string& out) {
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "/F%06d.TXT", i);
        const int fd = ::open((out + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, "member", 6) != 6 || ::close(fd) != 0)
            return false;
    }
    return true;
}

// Times `pass` into a fresh output folder per iteration, reported per member.
template <class Pass> void perFreshFolder(benchmark::State& state, Pass pass, const char* failed) {
    const int count = static_cast<int>(state.range(0));
    Archive a(count);
    if (a.bytes.empty()) {
        state.SkipWithError("archive not made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const std::string out = a.freshOut().string();
        state.ResumeTiming();
        if (!pass(a, out)) {
            state.SkipWithError(failed);
            return;
        }
    }
    perMember(state, count);
}

void BM_OurExtraction(benchmark::State& state) {
    tq::cUnArj arj;
    arj.mInit();
    perFreshFolder(
        state, [&](Archive& a, const std::string& out) { return extractOurs(a, arj, out); },
        "member not extracted");
}

void BM_CreateFiles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    perFreshFolder(
        state, [count](Archive&, const std::string& out) { return createFiles(count, out); },
        "file not created");
}

// Our road and the floor taken in turns within each iteration, so that both see the same
// load on a shared machine: "ratio" is our time over the floor's. The reported time is ours.
void BM_OursBesideTheFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Archive a(count);
    if (a.bytes.empty()) {
        state.SkipWithError("archive not made");
        return;
    }
    tq::cUnArj arj;
    arj.mInit();
    using Clock = std::chrono::steady_clock;
    double ours = 0, floor = 0;
    bool oursFirst = false;
    for (auto _ : state) {
        double taken[2] = {};
        for (int k = 0; k < 2; ++k) {
            const bool runOurs = (k == 0) == oursFirst;
            const std::string out = a.freshOut().string();
            const auto t0 = Clock::now();
            const bool ok = runOurs ? extractOurs(a, arj, out) : createFiles(count, out);
            taken[runOurs ? 0 : 1] = std::chrono::duration<double>(Clock::now() - t0).count();
            if (!ok) {
                state.SkipWithError("member not extracted or file not created");
                return;
            }
        }
        oursFirst = !oursFirst;
        ours += taken[0];
        floor += taken[1];
        state.SetIterationTime(taken[0]);
    }
    const double n = double(state.iterations()) * count;
    state.counters["ours_us_per_member"] = ours / n * 1e6;
    state.counters["floor_us_per_member"] = floor / n * 1e6;
    state.counters["ratio"] = ours / floor;
}

void BM_ArjTool(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Archive a(count);
    if (a.bytes.empty()) {
        state.SkipWithError("archive not made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const std::string out = a.freshOut().string() + "/";
        state.ResumeTiming();
        if (runQuiet({"arj", "e", "-y", (a.dir / "many.arj").string(), out}) != 0) {
            state.SkipWithError("arj e failed (is the arj tool installed?)");
            return;
        }
    }
    perMember(state, count);
}

BENCHMARK(BM_OurExtraction)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_OursBesideTheFloor)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);
BENCHMARK(BM_CreateFiles)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_ArjTool)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
