// ARJ decoding: our decoder on a large generated UFEBS packet packed by the arj tool with
// methods 1 and 4, against `arj e` extracting the same archive (run as a subprocess and
// timed in the same run). Bytes per second are the member's original size.
#include "bench_pairs.h"
#include "data/ufebs_packet_gen.h"
#include "formats/arj/unarj.h"
#include "run_quiet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using tq::bench::runQuiet;

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The packet and its two archives, made once per run.
struct Fixture {
    fs::path dir;
    std::size_t packetSize = 0;
    std::string archive[5]; // by method
    bool ok = false;

    Fixture() {
        char tmpl[] = "/tmp/tq_arj_bench_XXXXXX";
        if (!mkdtemp(tmpl))
            return;
        dir = tmpl;
        std::string packet = tq::testdata::ufebsPacket(100000);
        packetSize = packet.size();
        std::ofstream(dir / "PACKET.XML", std::ios::binary) << packet;
        ok = true;
        for (int m : {1, 4}) {
            fs::path a = dir / ("m" + std::to_string(m) + ".arj");
            ok &= runQuiet({"arj", "a", "-m" + std::to_string(m), "-y", "-e", a.string(),
                            (dir / "PACKET.XML").string()}) == 0;
            archive[m] = slurp(a);
        }
        fs::create_directory(dir / "out");
    }
    ~Fixture() {
        std::error_code ec;
        if (!dir.empty())
            fs::remove_all(dir, ec);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_OurDecoder(benchmark::State& state) {
    Fixture& f = fixture();
    int method = static_cast<int>(state.range(0));
    if (!f.ok) {
        state.SkipWithError("arj tool or temporary folder not available");
        return;
    }
    const std::string& a = f.archive[method];
    tq::cUnArj arj;
    arj.mInit();
    std::string block;
    for (auto _ : state) {
        tq::Queue<tq::qArjList> list;
        arj.mARJ_ListBuff(a.data(), static_cast<uint32_t>(a.size()), list);
        if (list.records() < 2) {
            state.SkipWithError("the archive lists no member");
            return;
        }
        const tq::qArjList& m = list[2];
        block.clear();
        if (arj.mUnARJ_Buff2Heap(a.data() + m.LDATAOFFSET, m.COMPRESSED_SIZE, block, m.METHOD,
                                 m.LCRC, m.ORIGINAL_SIZE) != 0) {
            state.SkipWithError("member failed its CRC");
            return;
        }
        if (block.size() != f.packetSize) {
            state.SkipWithError("member not unpacked whole");
            return;
        }
        benchmark::DoNotOptimize(block.data());
    }
    if (block != slurp(f.dir / "PACKET.XML")) {
        state.SkipWithError("the member unpacked differs from the packet");
        return;
    }
    state.counters["packet_MB"] = double(f.packetSize) / 1e6;
    state.counters["archive_MB"] = double(a.size()) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.packetSize));
}

void BM_ArjTool(benchmark::State& state) {
    Fixture& f = fixture();
    int method = static_cast<int>(state.range(0));
    if (!f.ok) {
        state.SkipWithError("arj tool or temporary folder not available");
        return;
    }
    std::string a = (f.dir / ("m" + std::to_string(method) + ".arj")).string();
    std::string out = (f.dir / "out").string() + "/";
    const fs::path member = f.dir / "out" / "PACKET.XML";
    for (auto _ : state) {
        // A member left by the round before must not stand in for one this round failed to write.
        state.PauseTiming();
        std::error_code ec;
        fs::remove(member, ec);
        state.ResumeTiming();
        if (runQuiet({"arj", "e", "-y", a, out}) != 0) {
            state.SkipWithError("arj e failed");
            return;
        }
        // Each round leaves the one member with the packet's size; the last one is read whole
        // below.
        state.PauseTiming();
        const auto files =
            std::distance(fs::directory_iterator(f.dir / "out"), fs::directory_iterator());
        const bool sized = fs::file_size(member, ec) == f.packetSize;
        state.ResumeTiming();
        if (files != 1 || !sized) {
            state.SkipWithError("arj e did not leave the one member with its size");
            return;
        }
    }
    if (slurp(member) != slurp(f.dir / "PACKET.XML")) {
        state.SkipWithError("arj e did not write the packet whole");
        return;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.packetSize));
}

// Our decoder and `arj e` in alternate passes: the decoder's time over the tool's, pass by
// pass. Every pass of each side is checked before the next one of that side begins: the member
// unpacked whole by ours, the one file with the packet's size left by the tool; the last of each
// is read whole.
void BM_OurDecoderOverArjTool(benchmark::State& state) {
    Fixture& f = fixture();
    const int method = static_cast<int>(state.range(0));
    if (!f.ok) {
        state.SkipWithError("arj tool or temporary folder not available");
        return;
    }
    const std::string& a = f.archive[method];
    std::string name = "m";
    name += std::to_string(method);
    name += ".arj";
    const std::string path = (f.dir / name).string(), out = (f.dir / "out" / "").string();
    const fs::path member = f.dir / "out" / "PACKET.XML";
    tq::cUnArj arj;
    arj.mInit();
    std::string block;
    bool decoded = true, extracted = true, toolRan = false;
    const auto toolLeftTheMember = [&] {
        if (!toolRan)
            return;
        std::error_code ec;
        extracted =
            extracted &&
            std::distance(fs::directory_iterator(f.dir / "out"), fs::directory_iterator()) == 1 &&
            fs::file_size(member, ec) == f.packetSize;
    };
    tqbench::alternatePassesEachFrom(
        state, [] {}, "decoder",
        [&] {
            tq::Queue<tq::qArjList> list;
            arj.mARJ_ListBuff(a.data(), static_cast<uint32_t>(a.size()), list);
            block.clear();
            decoded =
                decoded && list.records() >= 2 &&
                arj.mUnARJ_Buff2Heap(a.data() + list[2].LDATAOFFSET, list[2].COMPRESSED_SIZE, block,
                                     list[2].METHOD, list[2].LCRC, list[2].ORIGINAL_SIZE) == 0 &&
                block.size() == f.packetSize;
        },
        [&] {
            // A member left by the pass before must not stand in for one this pass failed to
            // write.
            toolLeftTheMember();
            std::error_code ec;
            fs::remove(member, ec);
        },
        "arj_e",
        [&] {
            toolRan = true;
            extracted = extracted && runQuiet({"arj", "e", "-y", path, out}) == 0;
        },
        "decoder_over_arj_e");
    toolLeftTheMember();
    const std::string packet = slurp(f.dir / "PACKET.XML");
    if (!decoded || block != packet) {
        state.SkipWithError("the member unpacked differs from the packet");
        return;
    }
    if (!extracted || slurp(member) != packet)
        state.SkipWithError("arj e did not write the packet whole");
}

BENCHMARK(BM_OurDecoder)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OurDecoderOverArjTool)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ArjTool)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
