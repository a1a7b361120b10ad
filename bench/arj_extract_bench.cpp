// ARJ extraction of many small members into one folder: our road (list, unpack each member,
// write it through the file layer, as the test-support tool's arj-x does) against `arj e`
// extracting the same archive, timed in the same run. The argument is the member count; the
// rate ("members_per_s") stays flat when extraction is linear in the count.
#include "formats/arj/unarj.h"
#include "formats/member_path.h"
#include "platform/fs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace sfs = std::filesystem;

int runQuiet(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
        for (const tq::qArjList& r : list) {
            if (r.LEVEL != 2)
                continue;
            std::string rel, block;
            if (!tq::safeMemberPath(r.SZFN.view(), rel, '/') ||
                arj.mUnARJ_Buff2Heap(a.bytes.data() + r.LDATAOFFSET, r.COMPRESSED_SIZE, block,
                                     r.METHOD, r.LCRC, r.ORIGINAL_SIZE) != 0 ||
                !tq::fs::writeAll(out + "/" + rel, block)) {
                state.SkipWithError("member not extracted");
                return;
            }
        }
    }
    state.counters["members_per_s"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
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
    state.counters["members_per_s"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_OurExtraction)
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
