// ARJ extraction of many small members into one folder: our road (list, unpack each member,
// write it through the file layer, as the test-support tool's arj-x does) against `arj e`
// extracting the same archive, and against the floor: creating the same files with the same
// bytes by plain system calls. Our road puts its files on the disk before it ends (one sync of
// the file system, one of the folder); the tool and the floor are timed with the same syncs at
// their end. All three run in the same run. The argument is the member
// count; the rate ("members_per_s") stays flat when extraction is linear in the count, and
// "us_per_member" compares directly with the floor's.
#include "bench_count.h"
#include "common/crc32.h"
#include "formats/arj/arj_file.h"
#include "formats/arj/unarj.h"
#include "formats/member_path.h"
#include "platform/fs.h"
#include "run_quiet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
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
    std::size_t count = 0;

    explicit Archive(int count) : count(static_cast<std::size_t>(count)) {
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

// Our road, as the test-support tool's arj-x takes it: the archive read from its file, each
// member unpacked into its file on the way. The number of members written; -1 when one fails.
int extractFile(const std::string& archive, const std::string& out) {
    tq::ArjFile arj;
    tq::Queue<tq::qArjList> list;
    if (!arj.open(archive) || arj.list(list, false) != 0)
        return -1;
    tq::MemberTarget target(out, '/');
    int written = 0;
    for (const tq::qArjList& r : list) {
        if (r.LEVEL != 2)
            continue;
        struct Unpack {
            tq::ArjFile& arj;
            const tq::qArjList& entry;
        } u{arj, r};
        std::string path;
        if (!target.pathOf(r.SZFN.view(), path) ||
            !target.writeWith(
                path,
                [](tq::fs::File& f, void* c) {
                    auto& u = *static_cast<Unpack*>(c);
                    return u.arj.unpack(u.entry, f) == 0 ? tq::Status() : tq::Status(13);
                },
                &u))
            return -1;
        ++written;
    }
    return target.finish() ? written : -1;
}

bool extractOurs(const Archive& a, tq::cUnArj&, const std::string& out) {
    return extractFile((a.dir / "many.arj").string(), out) == int(a.count);
}

// What our road does after the last member: the bytes of every file written on the disk (one
// sync of the file system `folder` is on) and the folder's names synced. Every pass here that
// writes files ends with it, inside its time, so that each leaves its files as durable as ours
// does; false when a sync failed.
bool onDisk(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// The floor: the same files with the same bytes, each created, written and closed, then put on
// the disk as ours are.
bool createFiles(int count, const std::string& out) {
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "/F%06d.TXT", i);
        const int fd = ::open((out + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, "member", 6) != 6 || ::close(fd) != 0)
            return false;
    }
    return onDisk(out);
}

// `arj e` of `archive` into the folder `out`, its files then put on the disk as ours are.
bool arjExtract(const std::string& archive, const std::string& out) {
    return runQuiet({"arj", "e", "-y", archive, (sfs::path(out) / "").string()}) == 0 &&
           onDisk(out);
}

// True when `out` holds exactly the `count` members of the archive, each with its six bytes.
bool membersWhole(const sfs::path& out, int count) {
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "F%06d.TXT", i);
        std::ifstream f(out / name, std::ios::binary);
        const std::string got{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        if (got != "member")
            return false;
    }
    return std::distance(sfs::directory_iterator(out), sfs::directory_iterator()) == count;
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
    if (!membersWhole(a.dir / "out", count)) {
        state.SkipWithError("the folder does not hold every member whole");
        return;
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

// Our road, the floor and `arj e` taken in turns within each iteration (each iteration starting
// with the next of them), so that all see the same load on a shared machine: "ratio" is our
// time over the floor's, "per_arj" over `arj e`'s. The reported time is ours. Every pass must
// leave every member whole.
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
    constexpr int kPasses = 3; // ours, the floor, arj e
    static const char* const failed[kPasses] = {"the folder does not hold every member whole",
                                                "the floor did not create every file whole",
                                                "arj e did not write every member whole"};
    double taken[kPasses] = {};
    int turn = 0;
    for (auto _ : state) {
        double t[kPasses] = {};
        for (int k = 0; k < kPasses; ++k) {
            const int which = (k + turn) % kPasses;
            const std::string out = a.freshOut().string();
            const auto t0 = Clock::now();
            const bool ok = which == 0   ? extractOurs(a, arj, out)
                            : which == 1 ? createFiles(count, out)
                                         : arjExtract((a.dir / "many.arj").string(), out);
            t[which] = std::chrono::duration<double>(Clock::now() - t0).count();
            if (!ok || !membersWhole(out, count)) {
                state.SkipWithError(failed[which]);
                return;
            }
        }
        ++turn;
        for (int k = 0; k < kPasses; ++k)
            taken[k] += t[k];
        state.SetIterationTime(t[0]);
    }
    const double n = double(state.iterations()) * count;
    state.counters["ours_us_per_member"] = taken[0] / n * 1e6;
    state.counters["floor_us_per_member"] = taken[1] / n * 1e6;
    state.counters["arj_us_per_member"] = taken[2] / n * 1e6;
    state.counters["ratio"] = taken[0] / taken[1];
    state.counters["per_arj"] = taken[0] / taken[2];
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
        if (!arjExtract((a.dir / "many.arj").string(), out)) {
            state.SkipWithError("arj e failed (is the arj tool installed?)");
            return;
        }
    }
    if (!membersWhole(a.dir / "out", count)) {
        state.SkipWithError("arj e did not write every member whole");
        return;
    }
    perMember(state, count);
}

// A stored archive of 20 files of 10 MB (random bytes, as packed data look), made by the arj
// tool; extracted by our road, copied by `cp -r` from the folder the archive was made of, and
// extracted by `arj e`, in turns within each iteration so that all see the same load, each from
// a disk that holds what the passes before wrote and each ending with what it wrote on the disk,
// as ours ends. Beside
// them two floors: a plain copy of the same files through a buffer in user space (read and
// write, 1 MB at a time), and the one read of the archive's bytes with their CRC-32 that any
// extractor that checks its members must make (nothing written). The reported time is ours;
// "per_copy" and "per_arj" are our time over theirs, "crc_read_per_copy" the check's own floor
// over `cp -r`. Every pass that writes must leave the 20 files with their sizes; the read must
// see the whole archive.
struct BigArchive {
    sfs::path dir;
    bool ok = false;
    static constexpr int kFiles = 20;
    static constexpr std::size_t kSize = 10u << 20;

    BigArchive() {
        char tmpl[] = "/tmp/tq_arj_big_bench_XXXXXX";
        if (!mkdtemp(tmpl))
            return;
        dir = tmpl;
        sfs::create_directory(dir / "src");
        std::mt19937_64 rnd(5);
        std::vector<uint64_t> block(kSize / 8);
        std::vector<std::string> args{"arj", "a", "-m0", "-e", "-y", (dir / "big.arj").string()};
        for (int i = 0; i < kFiles; ++i) {
            for (uint64_t& v : block)
                v = rnd();
            const sfs::path f = dir / "src" / ("F" + std::to_string(i) + ".BIN");
            std::ofstream(f, std::ios::binary)
                .write(reinterpret_cast<const char*>(block.data()), std::streamsize(kSize));
            args.push_back(f.string());
        }
        ok = runQuiet(args) == 0;
        // The archive laid down again as the files were, each in one write: how a file was
        // written shapes how fast the system reads it back, and the copy and the extractions
        // should each read theirs alike.
        if (ok) {
            std::ifstream in(dir / "big.arj", std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            in.close();
            ok = std::ofstream(dir / "big.arj", std::ios::binary | std::ios::trunc)
                     .write(bytes.data(), std::streamsize(bytes.size()))
                     .good();
        }
    }
    ~BigArchive() {
        std::error_code ec;
        if (!dir.empty())
            sfs::remove_all(dir, ec);
    }
    std::string freshOut(const char* name) const {
        std::error_code ec;
        sfs::remove_all(dir / name, ec);
        sfs::create_directory(dir / name);
        return (dir / name).string();
    }
    // The files a pass left in `out` with the full size.
    std::size_t whole(const std::string& out) const {
        std::size_t n = 0;
        for (const auto& e : sfs::recursive_directory_iterator(out))
            n += e.is_regular_file() && e.file_size() == kSize;
        return n;
    }
};

// The plain copy of every file of `from` into `to` through a buffer of 1 MB.
bool readWriteCopy(const sfs::path& from, const std::string& to, std::vector<char>& buf) {
    for (const auto& e : sfs::directory_iterator(from)) {
        const int in = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
        const int out = ::open((to + "/" + e.path().filename().string()).c_str(),
                               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        bool ok = in >= 0 && out >= 0;
        for (ssize_t n; ok && (n = ::read(in, buf.data(), buf.size())) != 0;)
            ok = n > 0 && ::write(out, buf.data(), std::size_t(n)) == n;
        if (in >= 0)
            ::close(in);
        if (out >= 0)
            ok = ::close(out) == 0 && ok;
        if (!ok)
            return false;
    }
    return true;
}

// The bytes of the file read 1 MB at a time with their CRC-32; the count read.
std::size_t crcRead(const sfs::path& file, std::vector<char>& buf, uint32_t& crc) {
    const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t total = 0;
    crc = 0;
    for (ssize_t n; in >= 0 && (n = ::read(in, buf.data(), buf.size())) > 0;) {
        crc = tq::Crc32Update(crc, buf.data(), static_cast<uint32_t>(n));
        total += std::size_t(n);
    }
    if (in >= 0)
        ::close(in);
    return total;
}

void BM_StoredArchiveBesideCopyAndArj(benchmark::State& state) {
    BigArchive a;
    if (!a.ok) {
        state.SkipWithError("archive not made (is the arj tool installed?)");
        return;
    }
    using Clock = std::chrono::steady_clock;
    constexpr int kPasses = 5; // ours, cp -r, arj e, read and write, CRC read
    double taken[kPasses] = {};
    // The fewest whole files any pass of each left, the fewest bytes any CRC read saw.
    std::size_t files[kPasses] = {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
    std::size_t crcBytes = SIZE_MAX;
    const std::size_t archiveBytes = sfs::file_size(a.dir / "big.arj");
    std::vector<char> buf(1u << 20);
    uint32_t crc = 0;
    int turn = 0;
    for (auto _ : state) {
        double t[kPasses] = {};
        for (int k = 0; k < kPasses; ++k) {
            const int which = (k + turn) % kPasses;
            const std::string out = a.freshOut("out");
            // What the pass before wrote goes to the disk first: its write-back is no part of
            // this pass.
            ::sync();
            const auto t0 = Clock::now();
            bool ran = true;
            if (which == 0)
                ran = extractFile((a.dir / "big.arj").string(), out) == BigArchive::kFiles;
            else if (which == 1)
                ran = runQuiet({"cp", "-r", (a.dir / "src").string(), out + "/src"}) == 0 &&
                      onDisk(out + "/src");
            else if (which == 2)
                ran = arjExtract((a.dir / "big.arj").string(), out);
            else if (which == 3)
                ran = readWriteCopy(a.dir / "src", out, buf) && onDisk(out);
            else
                crcBytes = std::min(crcBytes, crcRead(a.dir / "big.arj", buf, crc));
            t[which] = std::chrono::duration<double>(Clock::now() - t0).count();
            // A pass that failed counts no file, whatever it left.
            files[which] = std::min(files[which], ran ? a.whole(out) : 0);
        }
        benchmark::DoNotOptimize(crc);
        ++turn;
        for (int k = 0; k < kPasses; ++k)
            taken[k] += t[k];
        state.SetIterationTime(t[0]);
    }
    for (int k = 0; k < 4; ++k)
        if (!tqbench::countIs(state,
                              k == 0   ? "files_ours"
                              : k == 1 ? "files_cp"
                              : k == 2 ? "files_arj"
                                       : "files_read_write",
                              files[k], BigArchive::kFiles))
            return;
    if (!tqbench::countIs(state, "crc_read_bytes", crcBytes, archiveBytes))
        return;
    const double n = double(state.iterations());
    state.counters["ours_ms"] = taken[0] / n * 1e3;
    state.counters["cp_r_ms"] = taken[1] / n * 1e3;
    state.counters["arj_e_ms"] = taken[2] / n * 1e3;
    state.counters["read_write_ms"] = taken[3] / n * 1e3;
    state.counters["crc_read_ms"] = taken[4] / n * 1e3;
    state.counters["per_copy"] = taken[0] / taken[1];
    state.counters["per_arj"] = taken[0] / taken[2];
    state.counters["read_write_per_copy"] = taken[3] / taken[1];
    state.counters["crc_read_per_copy"] = taken[4] / taken[1];
}

BENCHMARK(BM_StoredArchiveBesideCopyAndArj)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);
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
