// What the customs intake benchmarks share: the Verba-OW keys of customs and of the bank (the
// bank's key folder with its carrier), customs' signing and encrypting session, the exchange
// object set up for the bank, and the process's memory figures.
#pragma once

#include "bench_count.h"
#include "bench_pairs.h"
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
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    for (const tqLog& l : exd.logLines(from - 1))
        n += l.SZSTR.size();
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
        exd.clearLog();
        return n;
    };
    exd.clearLog(); // the lines logged before the bench hold next to no room
    const long floorKb = forkedGrowthKb(floorPass);
    touchMappedFiles();
    const long before = restartPeak();
    // The fewest items any run read, the untimed first one among them.
    std::size_t read = pass();
    const long intakeKb = peakKb() - before;
    const std::size_t firstKept = keptBytes, firstLog = logBytes;
    for (auto _ : state)
        read = std::min(read, pass());
    if (!tqbench::countIs(state, what, read, expected))
        return;
    memoryCounters(state, before, bytes.size(), growth, size);
    state.counters["floor_growth_over_archive"] = double(floorKb) * 1024.0 / double(bytes.size());
    state.counters["peak_over_floor"] = floorKb > 0 ? double(intakeKb) / double(floorKb) : 0.0;
    state.counters["kept_over_archive"] =
        double(bytes.size() + firstKept + firstLog) / double(bytes.size());
}

// The elements libxml2's reader meets in a windows-1251 text.
inline int libxml2Elements(std::string_view text) {
    xmlTextReaderPtr r =
        xmlReaderForMemory(text.data(), int(text.size()), nullptr, "windows-1251", 0);
    int found = 0;
    while (r && xmlTextReaderRead(r) == 1)
        found += xmlTextReaderNodeType(r) == XML_READER_TYPE_ELEMENT;
    if (r)
        xmlFreeTextReader(r);
    return found;
}

// The files of an archive (its members, not the archive's own header) and the sum of their
// sizes, as its listing gives them.
inline std::pair<std::size_t, uintmax_t> archiveMembers(const std::string& bytes) {
    cUnArj arj;
    Queue<qArjList> list;
    std::pair<std::size_t, uintmax_t> m{0, 0};
    if (arj.mARJ_ListBuff(bytes.data(), uint32_t(bytes.size()), list) != 0)
        return m;
    for (const qArjList& e : list)
        if (std::abs(e.LEVEL) != 1) {
            ++m.first;
            m.second += e.ORIGINAL_SIZE;
        }
    return m;
}

// The regular files in `dir` and the sum of their sizes.
inline std::pair<std::size_t, uintmax_t> filesIn(const sfs::path& dir) {
    std::pair<std::size_t, uintmax_t> m{0, 0};
    std::error_code ec;
    for (const auto& e : sfs::directory_iterator(dir, ec))
        if (e.is_regular_file()) {
            ++m.first;
            m.second += e.file_size();
        }
    return m;
}

// `arj e` of `dir`/nested.arj and libxml2's reader over the texts it holds, each counted when
// it has `elements` elements. Reports the count as `what`. Every pass must leave the archive's
// members with their sizes (checked outside the time) and exit with 0. One pass runs untimed
// first, as the intake's does: both sides are timed warm.
inline void arjAndLibxml2(benchmark::State& state, const sfs::path& dir,
                          const std::vector<std::string>& texts, int elements, const char* what,
                          std::size_t expected) {
    const sfs::path out = dir / "out";
    std::ifstream nested(dir / "nested.arj", std::ios::binary);
    const auto members = archiveMembers(std::string((std::istreambuf_iterator<char>(nested)), {}));
    bool extracted = members.first == texts.size();
    auto pass = [&]() -> std::size_t {
        std::error_code ec;
        sfs::remove_all(out, ec);
        sfs::create_directories(out);
        extracted = extracted && runQuiet({"arj", "e", "-y", (dir / "nested.arj").string(),
                                           (out / "").string()}) == 0;
        std::size_t read = 0;
        for (const std::string& text : texts)
            read += libxml2Elements(text) == elements;
        return read;
    };
    std::size_t read = pass();
    extracted = extracted && filesIn(out) == members;
    for (auto _ : state) {
        read = std::min(read, pass());
        state.PauseTiming();
        extracted = extracted && filesIn(out) == members;
        state.ResumeTiming();
    }
    if (!extracted) {
        state.SkipWithError("arj e failed or did not leave every member with its size");
        return;
    }
    tqbench::countIs(state, what, read, expected);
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
    // The fewest files any pass found held, the untimed first one among them.
    std::size_t held = pass();
    const double grown = double(peakKb() - before) * 1024.0 / double(bytes.size());
    for (auto _ : state)
        held = std::min(held, pass());
    if (tqbench::countIs(state, what, held, expected))
        state.counters[growth] = grown;
}

// ---- The peer road: arj, openssl's GOST engine and libxml2 ------------------------------------

// What the peer holds of the keys, as files of the key base: the bank's encryption key (the
// PEM of its carrier), customs' encryption and signature public keys (the SubjectPublicKeyInfo
// DER of their open keys), and the envelope as received.
struct PeerFiles {
    sfs::path envelope, bankKey, customsCrypt, customsSign;
};

// Writes the peer's files into `dir`/peer; false when a key was not found.
inline bool writePeerFiles(const sfs::path& dir, const std::string& bytes, PeerFiles& f) {
    const sfs::path peer = dir / "peer";
    sfs::create_directories(peer);
    f = {peer / "IN.ARJ", peer / "bank.pem", peer / "customs_crypt.der", peer / "customs_sign.der"};
    std::ofstream(f.envelope, std::ios::binary) << bytes;
    std::ifstream in(dir / "base" / "carriers" / "0001ABCDEF" / "DB1" / "secret.key",
                     std::ios::binary);
    const std::string carrier((std::istreambuf_iterator<char>(in)), {});
    const std::size_t pem = carrier.find("-----BEGIN");
    if (pem == std::string::npos)
        return false;
    std::ofstream(f.bankKey, std::ios::binary) << carrier.substr(pem);
    // The open keys are read from the base alone: no key is loaded and no carrier mounted, so
    // the exchange object's session stays as it was.
    tcWBotho w;
    if (w.mInit() != 0)
        return false;
    for (auto [id, path] :
         {std::pair{"0002ABCDEF", f.customsCrypt}, {"0002ABCDEF01", f.customsSign}}) {
        std::string open;
        if (w.mExtractKey((dir / "base").string(), id, open) != 0 || open.size() < 20)
            return false;
        const std::size_t n = std::size_t(uint8_t(open[18])) | std::size_t(uint8_t(open[19])) << 8;
        if (n == 0 || 20 + n > open.size())
            return false;
        std::ofstream(path, std::ios::binary) << open.substr(20, n);
    }
    return true;
}

namespace peer {

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using Key = std::unique_ptr<EVP_PKEY, PkeyFree>;

inline std::string readAll(const sfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

inline uint32_t le(std::string_view s, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | uint8_t(s[at + std::size_t(i)]);
    return v;
}

inline std::string hex(std::string_view s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline bool gost89(bool encrypt, std::string_view key, std::string_view iv, std::string_view in,
                   std::string& out) {
    const EVP_CIPHER* c = EVP_get_cipherbyname("gost89");
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    out.assign(in.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const bool ok =
        c && ctx && key.size() == 32 && iv.size() == 8 &&
        EVP_CipherInit_ex(ctx, c, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                          reinterpret_cast<const unsigned char*>(iv.data()), encrypt) > 0 &&
        EVP_CipherUpdate(ctx, o, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                         int(in.size())) > 0 &&
        EVP_CipherFinal_ex(ctx, o + n1, &n2) > 0;
    EVP_CIPHER_CTX_free(ctx);
    out.resize(ok ? std::size_t(n1 + n2) : 0);
    return ok && out.size() == in.size();
}

inline std::string hmac(std::string_view key, std::string_view data) {
    unsigned char buf[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    const EVP_MD* md = EVP_get_digestbyname("md_gost12_256");
    if (!md || !HMAC(md, key.data(), int(key.size()),
                     reinterpret_cast<const unsigned char*>(data.data()), data.size(), buf, &n))
        return {};
    return std::string(reinterpret_cast<char*>(buf), n);
}

inline std::string digest(std::string_view data) {
    unsigned char buf[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    const EVP_MD* md = EVP_get_digestbyname("md_gost12_256");
    if (!md || EVP_Digest(data.data(), data.size(), buf, &n, md, nullptr) != 1)
        return {};
    return std::string(reinterpret_cast<char*>(buf), n);
}

// The content of a signed block whose every signature is customs' and holds; false otherwise.
inline bool verified(std::string_view block, EVP_PKEY* signer, std::string_view& data) {
    if (block.size() < std::size_t(verba::kSignTrailer + verba::kSignatureBlock))
        return false;
    const std::string_view t = block.substr(block.size() - verba::kSignTrailer);
    const uint32_t count = le(t, 4, 2), length = le(t, 6, 4);
    if (t.substr(0, 4) != "VOWS" || t[10] != 1 || count == 0 ||
        std::size_t(length) + std::size_t(count) * verba::kSignatureBlock + verba::kSignTrailer !=
            block.size())
        return false;
    data = block.substr(0, length);
    const EVP_MD* md = EVP_get_digestbyname("md_gost12_256");
    for (uint32_t i = 0; i < count; ++i) {
        const std::string_view b =
            block.substr(length + std::size_t(i) * verba::kSignatureBlock, verba::kSignatureBlock);
        if (b.substr(0, 13) != std::string_view("0002ABCDEF01\0", 13))
            return false;
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        const bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, md, nullptr, signer) > 0 &&
                        EVP_DigestVerifyUpdate(ctx, data.data(), data.size()) > 0 &&
                        EVP_DigestVerifyUpdate(ctx, b.data(), 23) > 0 &&
                        EVP_DigestVerifyFinal(
                            ctx, reinterpret_cast<const unsigned char*>(b.data() + 23), 64) == 1;
        EVP_MD_CTX_free(ctx);
        if (!ok)
            return false;
    }
    return true;
}

// An encrypted file decrypted with the bank's key (subscriber 1) from customs' key; false
// when the bank is no recipient or a check fails.
inline bool decrypted(std::string_view b, EVP_PKEY* own, EVP_PKEY* sender, std::string& plain) {
    if (b.size() < std::size_t(verba::kEncryptHeader) || b.substr(0, 4) != "VOWE" || b[4] != 1)
        return false;
    const std::size_t count = le(b, 6, 2);
    const std::size_t bodyAt = verba::kEncryptHeader + count * verba::kRecipientRecord;
    if (count == 0 || b.size() < bodyAt)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view rec =
            b.substr(verba::kEncryptHeader + i * verba::kRecipientRecord, verba::kRecipientRecord);
        if (le(rec, 0, 2) != 1)
            continue;
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(own, nullptr);
        std::string kek(32, '\0'), cek;
        std::size_t n = kek.size();
        const bool agreed =
            ctx && EVP_PKEY_derive_init(ctx) > 0 && EVP_PKEY_derive_set_peer(ctx, sender) > 0 &&
            EVP_PKEY_CTX_ctrl_str(ctx, "ukmhex", hex(rec.substr(2, 8)).c_str()) > 0 &&
            EVP_PKEY_derive(ctx, reinterpret_cast<unsigned char*>(kek.data()), &n) > 0 && n == 32;
        EVP_PKEY_CTX_free(ctx);
        if (!agreed || !gost89(false, kek, rec.substr(2, 8), rec.substr(10, 32), cek) ||
            hmac(kek, cek).substr(0, 4) != rec.substr(42, 4))
            return false;
        std::string covered(b.substr(0, 32));
        covered.append(b.substr(verba::kEncryptHeader));
        return hmac(digest(cek + "MAC"), covered) == b.substr(32, 32) &&
               gost89(false, cek, b.substr(24, 8), b.substr(bodyAt), plain);
    }
    return false;
}

inline Key publicKey(const sfs::path& der) {
    const std::string d = readAll(der);
    const auto* p = reinterpret_cast<const unsigned char*>(d.data());
    return Key(d2i_PUBKEY(nullptr, &p, long(d.size())));
}

inline Key privateKey(const sfs::path& pem) {
    const std::string d = readAll(pem);
    BIO* bio = BIO_new_mem_buf(d.data(), int(d.size()));
    Key k(bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr);
    BIO_free(bio);
    return k;
}

} // namespace peer

// One pass of the peer road over the envelope: `arj e` of the envelope, customs' signature of
// its member checked by openssl's GOST engine and cut off, `arj e` of the nested archive, every
// file read back, decrypted (VKO agreement, key unwrap, both MACs, GOST 28147-89) and its
// signature checked by the engine, and read by libxml2's reader. Counts the files that were
// verified and whose text holds `elements` elements; -1 when a tool failed.
inline long peerPass(const PeerFiles& f, int elements) {
    const sfs::path outer = f.envelope.parent_path() / "outer",
                    inner = f.envelope.parent_path() / "inner";
    std::error_code ec;
    for (const sfs::path& p : {outer, inner}) {
        sfs::remove_all(p, ec);
        sfs::create_directories(p);
    }
    peer::Key bank = peer::privateKey(f.bankKey), crypt = peer::publicKey(f.customsCrypt),
              sign = peer::publicKey(f.customsSign);
    if (!bank || !crypt || !sign ||
        runQuiet({"arj", "e", "-y", f.envelope.string(), outer.string() + "/"}) != 0)
        return -1;
    std::string member;
    for (const auto& e : sfs::directory_iterator(outer))
        member = peer::readAll(e.path());
    std::string_view nested;
    if (!peer::verified(member, sign.get(), nested))
        return -1;
    const sfs::path cut = outer / "nested.arj";
    std::ofstream(cut, std::ios::binary).write(nested.data(), std::streamsize(nested.size()));
    if (runQuiet({"arj", "e", "-y", cut.string(), inner.string() + "/"}) != 0)
        return -1;
    long read = 0;
    std::string plain;
    for (const auto& e : sfs::directory_iterator(inner)) {
        std::string_view text;
        if (!peer::decrypted(peer::readAll(e.path()), bank.get(), crypt.get(), plain) ||
            !peer::verified(plain, sign.get(), text))
            continue;
        read += libxml2Elements(text) == elements;
    }
    return read;
}

// The peer road of the envelope `bytes` (above), timed warm after one untimed pass, as the
// intake is; reports the files it verified and parsed as `what`, and the CPU time per pass of
// the arj processes as `tools_cpu_ms`.
inline void peerRoad(benchmark::State& state, const sfs::path& dir, const std::string& bytes,
                     int elements, const char* what, std::size_t expected) {
    PeerFiles f;
    if (!writePeerFiles(dir, bytes, f)) {
        state.SkipWithError("the peer's keys were not written");
        return;
    }
    // The fewest files any pass verified and parsed (-1 once a tool failed), the untimed first
    // one among them.
    long read = peerPass(f, elements);
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    for (auto _ : state)
        read = std::min(read, peerPass(f, elements));
    getrusage(RUSAGE_CHILDREN, &after);
    if (read < 0) {
        state.SkipWithError("arj e or a signature check of the envelope failed");
        return;
    }
    if (!tqbench::countIs(state, what, std::size_t(read), expected))
        return;
    // The CPU time of the tools' processes, which the benchmark's own CPU time leaves out.
    auto ms = [](const rusage& u) {
        return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
                double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
    };
    state.counters["tools_cpu_ms"] =
        (ms(after) - ms(before)) /
        double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// The intake of the received archive `bytes` named `name` (as in timedIntake) and the peer
// road over the same envelope (as in peerRoad) in alternate passes, after one untimed pass of
// each: the intake's time over the road's, pass by pass. Each side's fewest items read over
// its passes must be `expected`.
template <class Scan, class Count>
void intakeOverPeerRoad(benchmark::State& state, cEXD& exd, const sfs::path& dir,
                        const std::string& bytes, const char* name, Scan scan, Count count,
                        int elements, const char* what, std::size_t expected) {
    PeerFiles f;
    if (!writePeerFiles(dir, bytes, f)) {
        state.SkipWithError("the peer's keys were not written");
        return;
    }
    std::size_t keptBytes = 0;
    auto intake = [&] {
        const std::size_t n = scanOnce(
            exd, bytes, name, scan, count, [](QAR&) { return 0; }, keptBytes);
        exd.clearLog();
        return n;
    };
    exd.clearLog();
    std::size_t read = intake();
    long peerRead = peerPass(f, elements);
    tqbench::alternatePasses(
        state, "intake", [&] { read = std::min(read, intake()); }, "peer_road",
        [&] { peerRead = std::min(peerRead, peerPass(f, elements)); }, "intake_over_peer_road");
    if (peerRead < 0) {
        state.SkipWithError("arj e or a signature check of the envelope failed");
        return;
    }
    if (tqbench::countIs(state, what, read, expected))
        tqbench::countIs(state, "peer_read", std::size_t(peerRead), expected);
}

} // namespace tq::bench
