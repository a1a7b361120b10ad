// The intake of a customs 390-P envelope of 1,000 decisions (the envelope, its signed nested
// archive, each decision encrypted for the bank and signed by customs: unpacked, verified,
// decrypted, read into rows) beside the floor of the same work without the cryptography:
// `arj e` of the nested archive plus libxml2's reader over the decisions, in the same run. Each
// side checks it handled every decision; the intake also reports its peak memory growth over the
// envelope's size.
#include "bench_count.h"
#include "bench_verba_keys.h"
#include "crypto/verba/wbotho.h"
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
    std::string nestedPlain;        // the nested archive without its signature (for `arj e`)
    std::vector<std::string> texts; // the decisions as they read after decryption
    cEXD exd;
    bool ok = false;

    Envelope() {
        const sfs::path base = dir / "base";
        const sfs::path bank = tqbench::makeVerbaKeys(dir.path());
        if (bank.empty())
            return;
        if (!sealDecisions(base))
            return;
        verba::resetDriver();
        fs::setStartFolder(dir.str());
        exd.INIFILE = (dir / "TQ_EXD.ini").string();
        assembleExchange(exd);
        const std::string keys = fs::fromPosix(bank.string());
        for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"szVerbaPath", keys},
                 {"szVerbaCode", "0001ABCDEF"},
                 {"szVerbaVirtualDisk", keys},
                 {"szFNSVDisk", "K:"},
                 {"szBankRegn", "1234"},
                 {"szNumFil", "0"},
                 {"szTransportType", "0"},
                 {"szCryPath", keys},
                 {"szFTSPath", keys},
                 {"szFTSCodeBy", "0001ABCDEF"},
                 {"fLog", "0"}})
            exd.mPutIniValue(k, v);
        exd.mInit();
        exd.SZBANKREGN = "1234";
        exd.SZTRANSPORTTYPE = "0";
        exd.SZCRYPATH = keys;
        exd.SZFTSPATH = keys;
        exd.SZFTSCODEBY = "0001ABCDEF";
        ok = true;
    }

    // Customs' decisions encrypted for the bank and signed, in a signed nested archive, in an
    // envelope.
    bool sealDecisions(const sfs::path& base) {
        tcWBotho w;
        if (!tqbench::loadVerbaKeys(w, base, "0002ABCDEF01"))
            return false;
        std::string bankKey;
        if (w.mExtractKey(w.SZBASEDIR.view(), "0001ABCDEF", bankKey) != 0)
            return false;
        std::vector<std::string> names, files;
        for (int n = 1; n <= kDecisions; ++n) {
            std::string text = decision(n);
            texts.push_back(text);
            if (w.mSignMemEx(text, "0002ABCDEF01") != 0 ||
                w.mEnCryptMemEx(text, "0002ABCDEF", {bankKey}) != 0)
                return false;
            names.push_back(decisionName(n));
            files.push_back(std::move(text));
        }
        std::vector<ArjMemberIn> members;
        for (std::size_t i = 0; i < files.size(); ++i)
            members.push_back({names[i], files[i].data(), int32_t(files[i].size())});
        cUnArj arj;
        uint32_t length = 0;
        const std::string archive = "AFT_FTS0000_1234_20240131_00007.arj";
        if (arj.mARJ_WriteMembers(archive, members, nestedPlain, length) != 0)
            return false;
        nestedPlain.resize(length);
        std::ofstream(dir / "nested.arj", std::ios::binary) << nestedPlain;
        std::string nested = nestedPlain;
        if (w.mSignMemEx(nested, "0002ABCDEF01") != 0)
            return false;
        if (arj.mARJ_WriteMembers("KVIT.ARJ", {{archive, nested.data(), int32_t(nested.size())}},
                                  bytes, length) != 0)
            return false;
        bytes.resize(length);
        return true;
    }
};

Envelope& envelope() {
    static Envelope* e = new Envelope;
    return *e;
}

long peakKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

long currentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void BM_Fts390Intake(benchmark::State& state) {
    Envelope& env = envelope();
    if (!env.ok) {
        state.SkipWithError("the envelope was not made");
        return;
    }
    const long before = currentKb();
    std::size_t read = 0;
    for (auto _ : state) {
        Queue<QAR> qAr;
        QAR e;
        e.NAME = "KVIT.ARJ";
        qAr.add(e);
        QAR& a = qAr[1];
        std::string data = env.bytes;
        a.PTR = data.data();
        a.LSIZE = int32_t(data.size());
        cExdIntake in(env.exd);
        Queue<qArjList> list;
        in.arj().mARJ_ListBuff(a.PTR, uint32_t(a.LSIZE), list);
        modules::customs::mScanKVT_ARJ_onType_AFT(in, a, list);
        read = 0;
        if (auto* rows = modules::customs::fts390Rows(a))
            for (const auto& r : *rows)
                read += r.LEVEL == 2 && r.FTRUSTED == 1 && !r.GFILE_390P.SZTIPINF.empty();
        a.PTR = nullptr;
        env.exd.mFree_qAr_Main(qAr);
    }
    if (!tqbench::countIs(state, "decisions", read, kDecisions))
        return;
    state.counters["peak_growth_over_envelope"] =
        double(peakKb() - before) * 1024.0 / double(env.bytes.size());
    state.counters["envelope_kb"] = double(env.bytes.size()) / 1024.0;
}

// `arj e` of the nested archive and libxml2's reader over the decisions it holds, as read.
void BM_ArjAndLibxml2(benchmark::State& state) {
    Envelope& env = envelope();
    if (!env.ok) {
        state.SkipWithError("the envelope was not made");
        return;
    }
    const sfs::path out = env.dir / "out";
    std::size_t read = 0;
    for (auto _ : state) {
        std::error_code ec;
        sfs::remove_all(out, ec);
        sfs::create_directories(out);
        if (runQuiet({"arj", "e", "-y", (env.dir / "nested.arj").string(), out.string() + "/"}) !=
            0) {
            state.SkipWithError("arj e failed");
            return;
        }
        read = 0;
        for (const std::string& text : env.texts) {
            xmlTextReaderPtr r =
                xmlReaderForMemory(text.data(), int(text.size()), nullptr, "windows-1251", 0);
            int elements = 0;
            while (r && xmlTextReaderRead(r) == 1)
                elements += xmlTextReaderNodeType(r) == XML_READER_TYPE_ELEMENT;
            if (r)
                xmlFreeTextReader(r);
            read += elements == 3;
        }
    }
    tqbench::countIs(state, "decisions", read, kDecisions);
}

BENCHMARK(BM_Fts390Intake)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArjAndLibxml2)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
