// The intake of a customs 390-P envelope of 1,000 decisions (the envelope, its signed nested
// archive, each decision encrypted for the bank and signed by customs: unpacked, verified,
// decrypted, read into rows) beside, in the same run, the least work any intake of it does
// (unpacking, signature checks and decryptions alone) and the same reading without the
// cryptography: `arj e` of the nested archive plus libxml2's reader over the decisions, and the
// same work done by the peer tools: `arj e` of the envelope and of its nested archive,
// decryption and signature checks by openssl's GOST engine, libxml2's reader. Each side checks
// it handled every decision; the intake and the floor also report their peak memory growth
// over the envelope's size.
// The intake and the peer road are also timed in alternate passes.
#include "bench_count.h"
#include "crypto/verba/wbotho.h"
#include "customs_bench.h"
#include "exchange/core/exd.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "platform/crypto/verba_api.h"
#include "platform/fs.h"
#include "regulators/customs/fts390/fts390_intake.h"
#include "run_quiet.h"
#include "shell/program.h"
#include "support/test_env.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace sfs = std::filesystem;
using namespace tq;
using tq::bench::runQuiet;

constexpr int kDecisions = 1000;

std::string decision(int n) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><\xD0\xE5\xF8\xCF\xF0\xE8\xEE\xF1\xF2"
           " \xC8\xE4\xD0\xE5\xF8=\"ID-" +
           std::to_string(n) +
           "\"><\xD0\xE5\xF8\xE5\xED\xE8\xE5 \xCD\xEE\xEC\xD0\xE5\xF8\xCF\xF0=\"" +
           std::to_string(n) +
           "\" \xC4\xE0\xF2\xE0\xD0\xE5\xF8\xCF\xF0=\"31.01.2024\"><\xD1\xF7\xE5\xF2 "
           "\xCD\xEE\xEC\xD1\xF7=\"40702810000000000001\" \xC2\xE8\xE4\xD1\xF7=\"1\"/>"
           "</\xD0\xE5\xF8\xE5\xED\xE8\xE5></\xD0\xE5\xF8\xCF\xF0\xE8\xEE\xF1\xF2>";
}

std::string decisionName(int n) {
    char b[64];
    std::snprintf(b, sizeof b, "TPOA0001_1234202401310_%05d.xml.vrb", n);
    return b;
}

struct Envelope {
    test::TempDir dir;
    std::string bytes;              // the envelope as received
    std::vector<std::string> texts; // the decisions as they read after decryption
    cEXD exd;
    bool ok = false;

    Envelope() {
        if (!tq::bench::makeKeys(dir.path()) || !sealDecisions(dir / "base"))
            return;
        tq::bench::bankExchange(exd, dir.path());
        ok = true;
    }

    // Customs' decisions encrypted for the bank and signed, in a signed nested archive, in an
    // envelope.
    bool sealDecisions(const sfs::path&) {
        std::vector<std::pair<std::string, std::string>> files;
        for (int n = 1; n <= kDecisions; ++n) {
            texts.push_back(decision(n));
            files.emplace_back(decisionName(n), texts.back());
        }
        const std::string archive = "AFT_FTS0000_1234_20240131_00007.arj";
        return tq::bench::sealEnvelope(dir.path(), files, archive, archive, "KVIT.ARJ", bytes);
    }
};

Envelope& envelope() {
    static Envelope* e = new Envelope;
    return *e;
}

// The decisions of the entry read as they should: trusted, their type known.
std::size_t decided(QAR& a) {
    std::size_t n = 0;
    if (auto* rows = modules::customs::fts390Rows(a))
        for (const auto& r : *rows)
            n += r.LEVEL == 2 && r.FTRUSTED == 1 && !r.SZTIPINF.empty();
    return n;
}

void BM_Fts390Intake(benchmark::State& state) {
    Envelope& env = envelope();
    if (!env.ok) {
        state.SkipWithError("the envelope was not made");
        return;
    }
    tq::bench::timedIntake(
        state, env.exd, env.bytes, "KVIT.ARJ", modules::customs::mScanKVT_ARJ_onType_AFT, decided,
        [](QAR& a) {
            std::size_t n = 0;
            if (auto* rows = modules::customs::fts390Rows(a))
                for (const auto& r : *rows)
                    n += r.STR.size() + r.SZOKUD_PARENT.size() + r.SZFN.size() + r.SZBUFF.size() +
                         r.SZRESULT.size() + r.SZAFN.size() + r.SZORIGINBUFF.size() +
                         r.SZQUARANTINE.size();
            return n;
        },
        [&env] { tq::bench::unpackDecryptVerifyPass(env.exd, env.bytes, 5, 6); }, "decisions",
        kDecisions, "peak_growth_over_envelope", "envelope_kb");
}

// The least work any intake of the envelope does: unpacking, the signature checks and the
// decryptions alone.
void BM_UnpackDecryptVerify(benchmark::State& state) {
    Envelope& env = envelope();
    if (!env.ok) {
        state.SkipWithError("the envelope was not made");
        return;
    }
    tq::bench::unpackDecryptVerify(state, env.exd, env.bytes, 5, 6, "decisions", kDecisions,
                                   "peak_growth_over_envelope");
}

// `arj e` of the nested archive and libxml2's reader over the decisions it holds, as read.
void BM_ArjAndLibxml2(benchmark::State& state) {
    Envelope& env = envelope();
    if (!env.ok) {
        state.SkipWithError("the envelope was not made");
        return;
    }
    tq::bench::arjAndLibxml2(state, env.dir.path(), env.texts, 3, "decisions", kDecisions);
}

// The same work by the peer tools, over the same envelope: `arj e` of the envelope and of its
// nested archive, decryption and every signature check by openssl's GOST engine, libxml2's
// reader over the decisions.
void BM_ArjOpensslLibxml2(benchmark::State& state) {
    Envelope& env = envelope();
    if (!env.ok) {
        state.SkipWithError("the envelope was not made");
        return;
    }
    tq::bench::peerRoad(state, env.dir.path(), env.bytes, 3, "decisions", kDecisions);
}

// The intake and the peer road in alternate passes: the intake's time over the road's.
void BM_IntakeOverPeerRoad(benchmark::State& state) {
    Envelope& env = envelope();
    if (!env.ok) {
        state.SkipWithError("the envelope was not made");
        return;
    }
    tq::bench::intakeOverPeerRoad(state, env.exd, env.dir.path(), env.bytes, "KVIT.ARJ",
                                  modules::customs::mScanKVT_ARJ_onType_AFT, decided, 3,
                                  "decisions", kDecisions);
}

BENCHMARK(BM_Fts390Intake)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnpackDecryptVerify)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArjAndLibxml2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArjOpensslLibxml2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IntakeOverPeerRoad)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

BENCHMARK_MAIN();
