// The listing of an account-message form: 5,000 message files, each looked up among the
// 100,000 files of the day's archive tree (one walk of the tree into a set), beside
// `find ROOT -type f` over the same tree in the same run, and by turns with it and with its floor.
#include "bench_count.h"
#include "bench_exchange.h"
#include "bench_pairs.h"
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "regulators/tax_accounts/f311_listing.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace bench {

namespace sfs = std::filesystem;
using namespace tq::modules::tax_accounts;

constexpr int kMessages = 5000, kArchived = 100000, kAlready = 1000;

std::string messageName(int n) {
    char b[64];
    std::snprintf(b, sizeof b, "SBC01234567_123420240301_0254%08d_277.xml", n);
    return b;
}

const sfs::path& tree() {
    static const sfs::path& root = []() -> const sfs::path& {
        const sfs::path& r = tqbench::scratchFolder("tq_bench_f311_");
        sfs::create_directories(r / "req");
        for (int n = 0; n < kMessages; ++n)
            std::ofstream(r / "req" / messageName(n))
                << "<?xml version=\"1.0\"?><Файл><Документ><СвСчет НомСч=\"40702810000000000001\"/>"
                   "</Документ></Файл>";
        // The day's archive: earlier groups, among them the first kAlready messages.
        const sfs::path day = r / "arh" / "2024" / "03" / "01";
        for (int n = 0; n < kArchived; ++n) {
            sfs::path g = day / ("G" + std::to_string(n / 100));
            if (n % 100 == 0)
                sfs::create_directories(g);
            std::ofstream(g / (n < kAlready ? messageName(n) : "X" + std::to_string(n) + ".enc"));
        }
        return r;
    }();
    return root;
}

tq::cEXD& exchange() {
    static tq::cEXD* e = [] {
        auto* x = new tq::cEXD;
        tqbench::setUpExchange(*x, tree());
        x->SZFNSSAVEPATH = tq::fs::fromPosix((tree() / "arh").string()) + "\\";
        x->SZBANKBIC = "044525000";
        return x;
    }();
    return *e;
}

void listOnce(cF311Listing& l, tq::Queue<tq::tqRunMsg>& trace) {
    trace.free();
    l.refresh(0, tq::dateFromYmd(2024, 3, 1), tq::fs::fromPosix((tree() / "req").string()), "*.xml",
              tq::fs::fromPosix((tree() / "out").string()));
    benchmark::DoNotOptimize(l.rows.data());
}

// The listing's files and those of them it found archived already.
bool listedAll(benchmark::State& state, const cF311Listing& l) {
    std::size_t files = 0, unmarked = 0;
    for (const tq311Row& r : l.rows)
        if (!r.group) {
            ++files;
            unmarked += r.M.empty();
        }
    return tqbench::countIs(state, "files", files, kMessages) &&
           tqbench::countIs(state, "already", unmarked, kAlready);
}

void BM_F311Listing(benchmark::State& state) {
    tq::cEXD& e = exchange();
    tq::Queue<tq311Bal> tf2;
    tq::Queue<tq::tqRunMsg> trace;
    cF311Listing l(e, tf2, trace);
    for (auto _ : state)
        listOnce(l, trace);
    (void)listedAll(state, l);
}
BENCHMARK(BM_F311Listing)->Unit(benchmark::kMillisecond);

// `find ROOT -type f` over the tree: the lines it wrote; 0 when it did not run or did not exit
// with 0.
std::size_t findOnce() {
    const std::string cmd = "find '" + tree().string() + "' -type f";
    std::size_t lines = 0;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return 0;
    char buf[4096];
    while (fgets(buf, sizeof buf, p))
        ++lines;
    return pclose(p) == 0 ? lines : 0;
}

// The messages, the archive and the settings file.
constexpr std::size_t kTreeFiles = kMessages + kArchived + 1;

void BM_FindTree(benchmark::State& state) {
    // The tree as the listing sees it, the exchange's settings file in it, whichever benchmark
    // runs first.
    (void)exchange();
    std::size_t lines = 0;
    for (auto _ : state)
        lines = findOnce();
    tqbench::countIs(state, "files", lines, kTreeFiles);
}
BENCHMARK(BM_FindTree)->Unit(benchmark::kMillisecond);

// The listing and `find` by turns, each timed on the wall clock: the machine's speed, which can
// change by half from one second to the next, is the same for both of a pair. The listing's
// ratio to `find` is the median of the pairs' ratios.
// Every other pair runs `find` first, so that neither always follows the other. Each `find`
// must list the whole tree; the listing's last pass is checked.
void BM_F311ListingPerFind(benchmark::State& state) {
    tq::cEXD& e = exchange();
    tq::Queue<tq311Bal> tf2;
    tq::Queue<tq::tqRunMsg> trace;
    cF311Listing l(e, tf2, trace);
    std::size_t lines = SIZE_MAX;
    tqbench::alternatePasses(
        state, "listing", [&] { listOnce(l, trace); }, "find",
        [&] { lines = std::min(lines, findOnce()); }, "listing_per_find");
    if (listedAll(state, l))
        tqbench::countIs(state, "find_files", lines, kTreeFiles);
}
BENCHMARK(BM_F311ListingPerFind)->Unit(benchmark::kMillisecond)->MinTime(3);

// The regular files under the open folder `dir` (which it closes), each folder's entries read
// once, in blocks straight from the system, as a walk that looks at nothing but the entries'
// types reads them.
std::size_t filesUnder(int dir) {
    constexpr std::size_t kBlock = 32 * 1024;
    const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(kBlock);
    std::size_t files = 0;
    for (;;) {
        const ssize_t n = ::getdents64(dir, block.get(), kBlock);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const dirent64*>(block.get() + at);
            at += e->d_reclen;
            const char* name = e->d_name;
            if (e->d_type == DT_DIR) {
                if (name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])))
                    continue;
                const int sub = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (sub >= 0)
                    files += filesUnder(sub);
            } else if (e->d_type == DT_REG) {
                ++files;
            }
        }
    }
    ::close(dir);
    return files;
}

// What no listing can leave out: every folder of the tree read for its entries, in this process
// (the files `find` lists, without its own process and its output), and each message file
// looked at (its size, date and stored attributes) and read whole, once, by a plain loop of
// system calls.
struct Floor {
    const std::string req = (tree() / "req").string();
    std::vector<std::string> names;
    std::string buf = std::string(1 << 16, '\0');
    std::size_t files = 0, read = 0;
    Floor() {
        (void)exchange();
        for (int n = 0; n < kMessages; ++n)
            names.push_back(messageName(n));
    }
    void pass() {
        read = 0;
        files = filesUnder(::open(tree().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const int dir = ::open(req.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (const std::string& n : names) {
            struct ::stat st;
            char attr[32];
            if (::fstatat(dir, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            // The attribute read inside the open folder, as the listing reads it.
            struct {
                uint64_t value;
                uint32_t size, flags;
            } args{reinterpret_cast<uintptr_t>(attr), sizeof attr, 0};
            benchmark::DoNotOptimize(::syscall(464 /* getxattrat */, dir, n.c_str(), 0,
                                               "user.DOSATTRIB", &args, sizeof args));
            const int fd = ::openat(dir, n.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            read += ::read(fd, buf.data(), buf.size()) == st.st_size;
            ::close(fd);
        }
        ::close(dir);
    }
    // True when the last pass walked the whole tree and read every message.
    bool whole(benchmark::State& state) const {
        return tqbench::countIs(state, "floor_files", files, kTreeFiles) &&
               tqbench::countIs(state, "floor_read", read, kMessages);
    }
};

void BM_F311Floor(benchmark::State& state) {
    Floor f;
    for (auto _ : state)
        f.pass();
    (void)f.whole(state);
}
BENCHMARK(BM_F311Floor)->Unit(benchmark::kMillisecond);

// The listing and the floor in alternate passes: the listing over the floor, pass by pass.
void BM_F311ListingPerFloor(benchmark::State& state) {
    tq::cEXD& e = exchange();
    tq::Queue<tq311Bal> tf2;
    tq::Queue<tq::tqRunMsg> trace;
    cF311Listing l(e, tf2, trace);
    Floor f;
    std::size_t fewestFiles = SIZE_MAX, fewestRead = SIZE_MAX;
    tqbench::alternatePasses(
        state, "listing", [&] { listOnce(l, trace); }, "floor",
        [&] {
            f.pass();
            fewestFiles = std::min(fewestFiles, f.files);
            fewestRead = std::min(fewestRead, f.read);
        },
        "listing_per_floor");
    f.files = fewestFiles;
    f.read = fewestRead;
    if (listedAll(state, l))
        (void)f.whole(state);
}
BENCHMARK(BM_F311ListingPerFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace bench

BENCHMARK_MAIN();
