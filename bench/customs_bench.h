// What the customs intake benchmarks share: the Verba-OW keys of customs and of the bank (the
// bank's key folder with its carrier), customs' signing and encrypting session, the exchange
// object set up for the bank, and the process's memory figures.
#pragma once

#include "bench_count.h"
#include "bench_verba_keys.h"
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "platform/crypto/verba_api.h"
#include "platform/fs.h"
#include "run_quiet.h"
#include "shell/program.h"
#include "support/test_env.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace tq::bench {

namespace sfs = std::filesystem;

// The key base of customs (0002...) and the bank (0001...) in `dir`/base and the bank's own key
// folder `dir`/keys0001ABCDEF; false when a key could not be made.
inline bool makeKeys(const sfs::path& dir) {
    return !tqbench::makeVerbaKeys(dir).empty();
}

// Customs' session: its key on the carrier, the bank's public key for encrypting to it.
inline bool customsSession(tcWBotho& w, const sfs::path& base, std::string& bankKey) {
    return tqbench::loadVerbaKeys(w, base, "0002ABCDEF01") &&
           w.mExtractKey(w.SZBASEDIR.view(), "0001ABCDEF", bankKey) == 0;
}

// An envelope of customs as the bank receives it: the files (name, text) signed by customs and
// encrypted for the bank, packed into the nested archive `nestedName` (kept unsigned as
// `dir`/nested.arj for `arj e`), which is signed and carried as `member` of the envelope
// `envelope`. The envelope's bytes in `bytes`; false when a step failed.
inline bool sealEnvelope(const sfs::path& dir,
                         const std::vector<std::pair<std::string, std::string>>& files,
                         const std::string& nestedName, const std::string& member,
                         const std::string& envelope, std::string& bytes) {
    tcWBotho w;
    std::string bankKey;
    if (!customsSession(w, dir / "base", bankKey))
        return false;
    std::vector<std::string> sealed;
    for (const auto& [name, text] : files) {
        std::string s = text;
        if (w.mSignMemEx(s, "0002ABCDEF01") != 0 ||
            w.mEnCryptMemEx(s, "0002ABCDEF", {bankKey}) != 0)
            return false;
        sealed.push_back(std::move(s));
    }
    std::vector<ArjMemberIn> members;
    for (std::size_t i = 0; i < files.size(); ++i)
        members.push_back({files[i].first, sealed[i].data(), int32_t(sealed[i].size())});
    cUnArj arj;
    uint32_t length = 0;
    std::string nested;
    if (arj.mARJ_WriteMembers(nestedName, members, nested, length) != 0)
        return false;
    nested.resize(length);
    std::ofstream(dir / "nested.arj", std::ios::binary) << nested;
    if (w.mSignMemEx(nested, "0002ABCDEF01") != 0)
        return false;
    if (arj.mARJ_WriteMembers(envelope, {{member, nested.data(), int32_t(nested.size())}}, bytes,
                              length) != 0)
        return false;
    bytes.resize(length);
    return true;
}

// The exchange object of the bank 1234, its keys for every check and decryption in `dir`.
inline void bankExchange(cEXD& exd, const sfs::path& dir) {
    verba::resetDriver();
    fs::setStartFolder(dir.string());
    exd.INIFILE = (dir / "TQ_EXD.ini").string();
    assembleExchange(exd);
    const std::string keys = fs::fromPosix((dir / "keys0001ABCDEF").string());
    for (auto [k, v] :
         std::initializer_list<std::pair<const char*, std::string>>{{"szVerbaPath", keys},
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
    exd.SZNUMFIL = "0";
    exd.SZTRANSPORTTYPE = "0";
    exd.SZCRYPATH = keys;
    exd.SZFTSPATH = keys;
    exd.SZFTSCODEBY = "0001ABCDEF";
}

inline long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// The peak and the current resident size of the process.
inline long peakKb() {
    return statusKb("VmHWM:");
}
inline long currentKb() {
    return statusKb("VmRSS:");
}

// Restarts the high-water mark (what came before is not the measured work's); the resident
// size it starts from.
inline long restartPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return currentKb();
}

// Reads a byte of every page of the files mapped into the process (its code and libraries), so
// that a measured growth counts memory the work holds, not code it runs for the first time.
inline void touchMappedFiles() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long from = 0, to = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3 || perms[0] != 'r' ||
            line.find(" /") == std::string::npos)
            continue;
        for (unsigned long at = from; at < to; at += 4096)
            (void)*reinterpret_cast<const volatile char*>(at);
    }
}

// The peak growth in KB of `work` run in a child process, which starts from this process's
// memory as it stands: two kinds of work measured so start alike. -1 when it could not run.
template <class Work> long forkedGrowthKb(Work work) {
    int fd[2];
    if (pipe(fd) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fd[0]);
        touchMappedFiles();
        const long before = restartPeak();
        work();
        const long growth = peakKb() - before;
        (void)!write(fd[1], &growth, sizeof growth);
        _exit(0);
    }
    close(fd[1]);
    long growth = -1;
    if (child < 0 || read(fd[0], &growth, sizeof growth) != long(sizeof growth))
        growth = -1;
    close(fd[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return growth;
}

// The bytes of the texts of the log lines from `from` on (1-based).
inline std::size_t logTextBytes(cEXD& exd, std::size_t from) {
    std::size_t n = 0;
    for (std::size_t i = from; i <= exd.PQLOG->records(); ++i)
        n += (*exd.PQLOG)[i].SZSTR.size();
    return n;
}

// One received archive `bytes` named `name` through a scanner; `count` tells how many of its
// items the entry holds read as they should, `kept` how many bytes of texts the entry holds
// besides the archive (given back in `keptBytes`).
template <class Scan, class Count, class Kept>
std::size_t scanOnce(cEXD& exd, const std::string& bytes, const char* name, Scan scan, Count count,
                     Kept kept, std::size_t& keptBytes) {
    Queue<QAR> qAr;
    QAR e;
    e.NAME = name;
    qAr.add(e);
    QAR& a = qAr[1];
    std::string data = bytes;
    a.PTR = data.data();
    a.LSIZE = int32_t(data.size());
    cExdIntake in(exd);
    Queue<qArjList> list;
    in.arj().mARJ_ListBuff(a.PTR, uint32_t(a.LSIZE), list);
    scan(in, a, list);
    const std::size_t read = count(a);
    keptBytes = kept(a);
    a.PTR = nullptr;
    exd.mFree_qAr_Main(qAr);
    return read;
}

// The memory counters of an intake run that began at `beforeKb`, over a received file.
inline void memoryCounters(benchmark::State& state, long beforeKb, std::size_t received,
                           const char* growth, const char* size) {
    state.counters[growth] = double(peakKb() - beforeKb) * 1024.0 / double(received);
    state.counters[size] = double(received) / 1024.0;
}

// The intake of the received archive `bytes` named `name` through `scan`, `count` telling how
// many of its items were read as they should; `expected` of them reported as `what`. The
// memory of the first run, untimed, as growth over the archive (`growth`, and its size as
// `size`); the time of the warm runs after it, as the other side's. Each run is measured with
// its own log lines only, as the window shows one run's; the first starts with none held, the
// timed ones with the room the first run's lines took, as the program's log keeps it.
//
// Beside it, from the same starting memory: `floor_growth_over_archive`, the growth of
// `floorPass` (the least work any intake does) run in a child process, and
// `peak_over_floor`, the intake's growth over that. `kept_over_archive` is what the run's
// results hold and any intake that keeps them must hold too: the archive itself, the texts
// `kept` counts in the entry and the texts of the run's log lines, over the archive's size.
template <class Scan, class Count, class Kept, class Floor>
void timedIntake(benchmark::State& state, cEXD& exd, const std::string& bytes, const char* name,
                 Scan scan, Count count, Kept kept, Floor floorPass, const char* what,
                 std::size_t expected, const char* growth, const char* size) {
    std::size_t keptBytes = 0, logBytes = 0;
    auto pass = [&] {
        const std::size_t n = scanOnce(exd, bytes, name, scan, count, kept, keptBytes);
        logBytes = logTextBytes(exd, 1);
        exd.PQLOG->free();
        return n;
    };
    exd.PQLOG->free();
    exd.PQLOG->items().shrink_to_fit();
    const long floorKb = forkedGrowthKb(floorPass);
    touchMappedFiles();
    const long before = restartPeak();
    std::size_t read = pass();
    const long intakeKb = peakKb() - before;
    memoryCounters(state, before, bytes.size(), growth, size);
    state.counters["floor_growth_over_archive"] = double(floorKb) * 1024.0 / double(bytes.size());
    state.counters["peak_over_floor"] = floorKb > 0 ? double(intakeKb) / double(floorKb) : 0.0;
    state.counters["kept_over_archive"] =
        double(bytes.size() + keptBytes + logBytes) / double(bytes.size());
    for (auto _ : state)
        read = pass();
    tqbench::countIs(state, what, read, expected);
}

// `arj e` of `dir`/nested.arj and libxml2's reader over the texts it holds, each counted when
// it has `elements` elements. Reports the count as `what`. One pass runs untimed first, as the
// intake's does: both sides are timed warm.
inline void arjAndLibxml2(benchmark::State& state, const sfs::path& dir,
                          const std::vector<std::string>& texts, int elements, const char* what,
                          std::size_t expected) {
    const sfs::path out = dir / "out";
    auto pass = [&]() -> long {
        std::error_code ec;
        sfs::remove_all(out, ec);
        sfs::create_directories(out);
        if (runQuiet({"arj", "e", "-y", (dir / "nested.arj").string(), out.string() + "/"}) != 0)
            return -1;
        long read = 0;
        for (const std::string& text : texts) {
            xmlTextReaderPtr r =
                xmlReaderForMemory(text.data(), int(text.size()), nullptr, "windows-1251", 0);
            int found = 0;
            while (r && xmlTextReaderRead(r) == 1)
                found += xmlTextReaderNodeType(r) == XML_READER_TYPE_ELEMENT;
            if (r)
                xmlFreeTextReader(r);
            read += found == elements;
        }
        return read;
    };
    long read = pass();
    for (auto _ : state)
        read = pass();
    if (read < 0) {
        state.SkipWithError("arj e failed");
        return;
    }
    tqbench::countIs(state, what, std::size_t(read), expected);
}

// One pass of the floor below: the files whose signatures held.
inline std::size_t unpackDecryptVerifyPass(cEXD& exd, const std::string& bytes, int signKind,
                                           int decryptKind) {
    tcWBotho& w = exdWBotho(exd);
    cUnArj arj;
    arj.mInit();
    auto unpack = [&arj](std::string_view base, const qArjList& m, std::string& out) {
        return m.LDATAOFFSET <= base.size() && m.COMPRESSED_SIZE <= base.size() - m.LDATAOFFSET &&
               arj.mUnARJ_Buff2Heap(base.data() + m.LDATAOFFSET, m.COMPRESSED_SIZE, out, m.METHOD,
                                    m.LCRC, m.ORIGINAL_SIZE) == 0 &&
               (out.resize(m.ORIGINAL_SIZE), true);
    };
    Queue<qArjList> outer;
    if (arj.mARJ_ListBuff(bytes.data(), uint32_t(bytes.size()), outer) != 0)
        return 0;
    std::string nested;
    for (const qArjList& m : outer)
        if (std::abs(m.LEVEL) != 1 && !unpack(bytes, m, nested))
            return 0;
    // The program's own check of the nested archive opens the signature context.
    std::string signer;
    if (exd.PCCRYPTO->mVerifyMem(nested, signer, signKind) != 0 || w.mDel_Mem_Sign(nested) != 0)
        return 0;
    Queue<qArjList> inner;
    if (arj.mARJ_ListBuff(nested.data(), uint32_t(nested.size()), inner) != 0)
        return 0;
    cExdKeys keys(exd);
    std::string text, senderKey;
    if (keys.mMountDecrypt(decryptKind, text) != 0 ||
        w.mExtractKey(w.SZBASEDIR.view(), "0002ABCDEF", senderKey) != 0)
        return 0;
    std::size_t held = 0;
    std::string file;
    std::vector<verba::SignCheck> checks;
    for (const qArjList& m : inner) {
        if (std::abs(m.LEVEL) == 1 || !unpack(nested, m, file) ||
            w.mDeCryptMemEx(file, "0001ABCDEF", senderKey) != 0 ||
            w.mCheckMemSign(file, checks) != 0)
            continue;
        held += !checks.empty() && checks.front().status == 0;
    }
    return held;
}

// The floor of any intake of the envelope `bytes`: the envelope and its nested archive listed
// and unpacked by the program's reader, the nested archive's signature checked and cut off,
// and every file decrypted with the bank's key (mounted once) and its signature checked,
// through the Verba-OW binding alone: nothing parsed, logged, copied or kept. `signKind` is
// the settings' key kind of the checks, `decryptKind` that of the decryption. Counts the
// files whose signatures held; the peak memory growth of the untimed first pass over the
// envelope's size is reported as `growth` (alone, --benchmark_filter: after the intake it
// reuses the heap the intake freed and reads near 0).
inline void unpackDecryptVerify(benchmark::State& state, cEXD& exd, const std::string& bytes,
                                int signKind, int decryptKind, const char* what,
                                std::size_t expected, const char* growth) {
    auto pass = [&] { return unpackDecryptVerifyPass(exd, bytes, signKind, decryptKind); };
    const long before = restartPeak();
    std::size_t held = pass();
    state.counters[growth] = double(peakKb() - before) * 1024.0 / double(bytes.size());
    for (auto _ : state)
        held = pass();
    tqbench::countIs(state, what, held, expected);
}

} // namespace tq::bench
