// The intake of a customs declaration archive (archive type 10) of 1,000 declarations: the
// envelope's member signed by customs carries a nested archive whose declarations are each
// signed by customs and encrypted for the bank; each is unpacked, decrypted, verified and read
// into its line. Beside it, in the same run, the least work any intake of it does (unpacking,
// signature checks and decryptions alone) and the same reading without the cryptography:
// `arj e` of the nested archive plus libxml2's reader over the declarations, and the same work
// done by the peer tools: `arj e` of the envelope and of its nested archive, decryption and
// signature checks by openssl's GOST engine, libxml2's reader. Each side checks it handled
// every declaration; the intake and the floor also report their peak memory growth over the
// archive's size.
// The intake and the peer road are also timed in alternate passes.
#include "bench_count.h"
#include "customs_bench.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "regulators/customs/declarations/gtd_intake.h"
#include "run_quiet.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace sfs = std::filesystem;
using namespace tq;
using tq::bench::runQuiet;

constexpr int kDeclarations = 1000;

std::string declaration(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "DT_1234_0000_20240131_1_10702000_%07d", n);
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ESDT_BNK>\r\n <N_ESDT>" +
           std::to_string(n) +
           "</N_ESDT>\r\n <D_ESDT>31/01/2024</D_ESDT>\r\n <TIME_ESDT>10:05:00</TIME_ESDT>\r\n"
           " <RCP_ESDT_REGN_B>1234</RCP_ESDT_REGN_B>\r\n <RCP_ESDT_FIL_B>0000</RCP_ESDT_FIL_B>\r\n"
           " <NFILE_ESDT>" +
           std::string(name) +
           "</NFILE_ESDT>\r\n <ND>10702000/310124/0000001</ND>\r\n <G092>ООО &quot;Ромашка"
           "&quot;</G092>\r\n <GD0>выпуск разрешен</GD0>\r\n</ESDT_BNK>\r\n";
}

std::string declarationName(int n) {
    char b[64];
    std::snprintf(b, sizeof b, "DT_1234_0000_20240131_1_10702000_%07d", n);
    return b;
}

struct Archive {
    test::TempDir dir;
    std::string bytes;              // the envelope as received
    std::vector<std::string> texts; // the declarations as they read after decryption
    cEXD exd;
    bool ok = false;

    Archive() {
        if (!tq::bench::makeKeys(dir.path()) || !seal(dir / "base"))
            return;
        tq::bench::bankExchange(exd, dir.path());
        // The branch as the archive's name and its declarations' receiver give it: the intake
        // holds the name's part to the setting as a text.
        exd.mPutIniValue("szNumFil", "0000");
        exd.SZNUMFIL = "0000";
        ok = true;
    }

    bool seal(const sfs::path&) {
        std::vector<std::pair<std::string, std::string>> files;
        for (int n = 1; n <= kDeclarations; ++n) {
            texts.push_back(declaration(n));
            files.emplace_back(declarationName(n), texts.back());
        }
        return tq::bench::sealEnvelope(dir.path(), files, "ESDT.ARJ",
                                       "ESDT_1234_0000_20240131_001.ARJ", "IN.ARJ", bytes);
    }
};

Archive& archive() {
    static Archive* a = new Archive;
    return *a;
}

// The declarations of the entry read as they should: their status set, the bank's office.
std::size_t declared(QAR& a) {
    std::size_t n = 0;
    if (auto* rows = rowsOf<tqFtsGtdRow>(a.PQFTS_GTD_IN))
        for (const tqFtsGtdRow& r : *rows)
            n += r.LEVEL == 2 && r.LSTATUS == 1 && r.SZRNKO.view() == "12340000";
    return n;
}

void BM_GtdIntake(benchmark::State& state) {
    Archive& env = archive();
    if (!env.ok) {
        state.SkipWithError("the archive was not made");
        return;
    }
    tq::bench::timedIntake(
        state, env.exd, env.bytes, "IN.ARJ", modules::customs::mScanKVT_ARJ_onType_FTS_GTD,
        declared,
        [](QAR& a) {
            // The entry's copy of the nested archive and the rows' texts.
            std::size_t n = std::size_t(std::max(a.ARJSIZE, 0));
            if (auto* rows = rowsOf<tqFtsGtdRow>(a.PQFTS_GTD_IN))
                for (const tqFtsGtdRow& r : *rows)
                    n += r.STR.size() + r.SZOKUD.size() + r.SZFN.size() + r.SZSIGN.size() +
                         r.SZBUFF.size() + r.SZRESULT.size();
            return n;
        },
        [&env] { tq::bench::unpackDecryptVerifyPass(env.exd, env.bytes, 5, 6); }, "declarations",
        kDeclarations, "peak_growth_over_archive", "archive_kb");
}

// The least work any intake of the archive does: unpacking, the signature checks and the
// decryptions alone.
void BM_UnpackDecryptVerify(benchmark::State& state) {
    Archive& env = archive();
    if (!env.ok) {
        state.SkipWithError("the archive was not made");
        return;
    }
    tq::bench::unpackDecryptVerify(state, env.exd, env.bytes, 5, 6, "declarations", kDeclarations,
                                   "peak_growth_over_archive");
}

// `arj e` of the nested archive and libxml2's reader over the declarations it holds, as read.
void BM_ArjAndLibxml2(benchmark::State& state) {
    Archive& env = archive();
    if (!env.ok) {
        state.SkipWithError("the archive was not made");
        return;
    }
    tq::bench::arjAndLibxml2(state, env.dir.path(), env.texts, 10, "declarations", kDeclarations);
}

// The same work by the peer tools, over the same envelope: `arj e` of the envelope and of its
// nested archive, decryption and every signature check by openssl's GOST engine, libxml2's
// reader over the declarations.
void BM_ArjOpensslLibxml2(benchmark::State& state) {
    Archive& env = archive();
    if (!env.ok) {
        state.SkipWithError("the archive was not made");
        return;
    }
    tq::bench::peerRoad(state, env.dir.path(), env.bytes, 10, "declarations", kDeclarations);
}

// The intake and the peer road in alternate passes: the intake's time over the road's.
void BM_IntakeOverPeerRoad(benchmark::State& state) {
    Archive& env = archive();
    if (!env.ok) {
        state.SkipWithError("the archive was not made");
        return;
    }
    tq::bench::intakeOverPeerRoad(state, env.exd, env.dir.path(), env.bytes, "IN.ARJ",
                                  modules::customs::mScanKVT_ARJ_onType_FTS_GTD, declared, 10,
                                  "declarations", kDeclarations);
}

BENCHMARK(BM_GtdIntake)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnpackDecryptVerify)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArjAndLibxml2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArjOpensslLibxml2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IntakeOverPeerRoad)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

BENCHMARK_MAIN();
