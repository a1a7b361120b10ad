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
    state.counters["us_per_member"] =
        benchmark::Counter(1e6 / double(count), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

void BM_OurExtraction(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Archive a(count);
    if (a.bytes.empty()) {
        state.SkipWithError("archive not made");
        return;
    }
    tq::cUnArj arj;
    arj.mInit();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string out = a.freshOut().string();
        state.ResumeTiming();
        tq::Queue<tq::qArjList> list;
        arj.mARJ_ListBuff(a.bytes.data(), static_cast<uint32_t>(a.bytes.size()), list);
        tq::MemberTarget target(out, '/');
        for (const tq::qArjList& r : list) {
            if (r.LEVEL != 2)
                continue;
            std::string path, block;
            if (!target.pathOf(r.SZFN.view(), path) ||
                arj.mUnARJ_Buff2Heap(a.bytes.data() + r.LDATAOFFSET, r.COMPRESSED_SIZE, block,
                                     r.METHOD, r.LCRC, r.ORIGINAL_SIZE) != 0 ||
                !target.makeFolderOf(path) || !tq::fs::writeAll(path, block)) {
                state.SkipWithError("member not extracted");
                return;
            }
        }
    }
    perMember(state, count);
}

// The floor: the same files with the same bytes, each created, written and closed.
void BM_CreateFiles(benchmark::State& state) {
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
        char name[32];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "F%06d.TXT", i);
            const int fd =
                ::open((out + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fd < 0 || ::write(fd, "member", 6) != 6 || ::close(fd) != 0) {
                state.SkipWithError("file not created");
                return;
            }
        }
    }
    perMember(state, count);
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
