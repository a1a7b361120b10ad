// CMS on a 10 MB file: our calls (the CryptoAPI binding over the GOST back end) beside the
// openssl tool doing the same work on the same file in the same run, and beside the floor of
// signing and verifying: the engine's GOST R 34.11-2012 hash of the same 10 MB in one call.
// Each signing and checking benchmark reports x_floor, its time over the floor's, measured
// beside it in the same iterations; the ratio is what counts on a busy machine. Each of our
// four calls is also timed beside openssl's in alternate passes (ours_over_openssl).
#include "crypto/cryptoapi/crypt32.h"
#include "platform/crypto/gost.h"
#include "platform/fs.h"
#include "support/test_env.h"

#include "bench_pairs.h"

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace tq;

constexpr std::size_t kSize = 10 * 1024 * 1024;

struct Setup {
    test::TempDir dir;
    std::string data, attached, detached, envelope;
    cCrypt32 c;
    cCrypt32::Cert cert = nullptr;
    gost::Cert x509;
    Setup() {
        gost::init();
        test::writeFile(dir / "tq.cnf", gost::configText());
        gost::Pkey key = gost::generateKey(256);
        x509 = gost::selfSignedCert(key.get(), "bench", "TQ", 30, 77);
        test::writeFile(dir / "MY/bench.pem", gost::certToPem(x509.get()));
        test::writeFile(dir / "MY/bench.key", gost::keyToPem(key.get()));
        test::writeFile(dir / "ROOT/bench.pem", gost::certToPem(x509.get()));
        test::writeFile(dir / "cert.pem", gost::certToPem(x509.get()));
        test::writeFile(dir / "key.pem", gost::keyToPem(key.get()));
        data = test::randomBytes(kSize, 1);
        test::writeFile(dir / "data.bin", data);
        capi::setCryptoRoot(fs::fromPosix(dir.str()) + "\\");
        c.mInit();
        cert = c.mFindCertBySN(capi::kProvSystemA, capi::kCurrentUser, "4D", "", "MY");
        if (c.mCryptSignMessage(cert, data, false, attached) != 1 ||
            c.mCryptSignMessage(cert, data, true, detached) != 1 ||
            c.mEncryptBuff(cert, cert, data, envelope) != 1)
            std::abort();
        test::writeFile(dir / "att.der", attached);
        test::writeFile(dir / "det.der", detached);
        test::writeFile(dir / "env.der", envelope);
    }
    // openssl cms with the GOST engine; true when it exited with 0.
    bool opensslOk(std::vector<std::string> args) {
        std::vector<std::string> argv = {"env",     "OPENSSL_CONF=" + (dir / "tq.cnf").string(),
                                         "openssl", "cms",
                                         "-engine", "gost",
                                         "-binary"};
        argv.insert(argv.end(), args.begin(), args.end());
        return test::run(argv).exitCode == 0;
    }
    // The signature as openssl checks it against our certificate: attached, the content it
    // gives back is the data; detached, the data is the content it is checked over.
    bool opensslAccepts(const std::string& signature, bool detached) {
        test::writeFile(dir / "check.der", signature);
        std::error_code ec;
        std::filesystem::remove(dir / "check.out", ec);
        std::vector<std::string> args = {"-verify",     "-inform",      "DER",
                                         "-in",         p("check.der"), "-CAfile",
                                         p("cert.pem"), "-out",         p("check.out")};
        if (detached) {
            args.push_back("-content");
            args.push_back(p("data.bin"));
        }
        return opensslOk(args) && (detached || test::readFile(dir / "check.out") == data);
    }
    std::string p(const char* n) { return (dir / n).string(); }
};

Setup& setup() {
    static Setup s;
    return s;
}

void perByte(benchmark::State& st) {
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * kSize));
}

// The floor: the engine's hash of the 10 MB, the one pass every signature and check needs.
bool engineHash() {
    static const EVP_MD* md = EVP_get_digestbyname("md_gost12_256");
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    const std::string& data = setup().data;
    return md && EVP_Digest(data.data(), data.size(), out, &n, md, nullptr) == 1 && n == 32;
}

void BM_Floor_EngineHash(benchmark::State& st) {
    setup();
    for (auto _ : st)
        if (!engineHash())
            return st.SkipWithError("the engine's hash failed");
    perByte(st);
}

// One side of a comparison: what a pass starts from (outside the time), the pass (false when
// its call failed), and the check of what the last pass made (the failure's text, or nullptr).
struct Side {
    std::function<void()> before = [] {};
    std::function<bool()> pass;
    std::function<const char*()> check;
};

// An output file of the openssl tool, removed before each pass: a file left by the pass before
// must not stand in for one this pass failed to write.
std::function<void()> removing(const char* name) {
    return [name] {
        std::error_code ec;
        std::filesystem::remove(setup().dir / name, ec);
    };
}

Side oursSign(bool detached) {
    auto sig = std::make_shared<std::string>();
    return {[] {},
            [=] {
                return setup().c.mCryptSignMessage(setup().cert, setup().data, detached, *sig) == 1;
            },
            [=]() -> const char* {
                return setup().opensslAccepts(*sig, detached)
                           ? nullptr
                           : "openssl does not accept the signature made";
            }};
}

Side opensslSign() {
    return {removing("o.der"),
            [] {
                return setup().opensslOk({"-sign", "-nodetach", "-in", setup().p("data.bin"),
                                          "-signer", setup().p("cert.pem"), "-inkey",
                                          setup().p("key.pem"), "-outform", "DER", "-out",
                                          setup().p("o.der")});
            },
            []() -> const char* {
                gost::Trust t;
                t.anchors.push_back(setup().x509.get());
                gost::Verified v;
                return gost::cmsVerify(test::readFile(setup().dir / "o.der"), nullptr, t, v) &&
                               v.content == setup().data
                           ? nullptr
                           : "the signature openssl made does not check out to the data";
            }};
}

Side oursVerify() {
    auto content = std::make_shared<std::string>();
    return {[] {},
            [=] {
                gost::Trust t;
                t.anchors.push_back(setup().x509.get());
                gost::Verified v;
                const bool ok = gost::cmsVerify(setup().attached, nullptr, t, v);
                content->swap(v.content);
                return ok;
            },
            [=]() -> const char* {
                return *content == setup().data ? nullptr
                                                : "the content checked differs from the data";
            }};
}

// The program's road for a detached signature: the CryptoAPI binding, trust from the stores.
Side oursVerifyDetached() {
    auto signed_ = std::make_shared<bool>(false);
    return {[] {},
            [=] {
                cCrypt32::Cert signer = nullptr;
                const bool ok = setup().c.mCryptVerifyDetachedMessageSignature(
                                    setup().detached, setup().data, &signer) == 1;
                *signed_ = signer != nullptr;
                setup().c.mCertFreeCertificateContext(signer);
                return ok;
            },
            [=]() -> const char* { return *signed_ ? nullptr : "the check named no signer"; }};
}

Side opensslVerify() {
    return {removing("v.out"),
            [] {
                return setup().opensslOk({"-verify", "-inform", "DER", "-in", setup().p("att.der"),
                                          "-CAfile", setup().p("cert.pem"), "-out",
                                          setup().p("v.out")});
            },
            []() -> const char* {
                return test::readFile(setup().dir / "v.out") == setup().data
                           ? nullptr
                           : "the content openssl checked differs from the data";
            }};
}

Side oursEncrypt() {
    auto env = std::make_shared<std::string>();
    return {
        [] {},
        [=] { return setup().c.mEncryptBuff(setup().cert, setup().cert, setup().data, *env) == 1; },
        // What the last pass made must open to the data it was given.
        [=]() -> const char* {
            std::string plain;
            return setup().c.mDecryptBuff(*env, plain, 0) == 1 && plain == setup().data
                       ? nullptr
                       : "the envelope made does not open to the data";
        }};
}

Side opensslEncrypt() {
    return {removing("e.der"),
            [] {
                return setup().opensslOk({"-encrypt", "-gost89", "-in", setup().p("data.bin"),
                                          "-outform", "DER", "-out", setup().p("e.der"),
                                          setup().p("cert.pem")});
            },
            []() -> const char* {
                std::string plain;
                return setup().c.mDecryptBuff(test::readFile(setup().dir / "e.der"), plain, 0) ==
                                   1 &&
                               plain == setup().data
                           ? nullptr
                           : "the envelope openssl made does not open to the data";
            }};
}

Side oursDecrypt() {
    auto plain = std::make_shared<std::string>();
    return {[] {}, [=] { return setup().c.mDecryptBuff(setup().envelope, *plain, 0) == 1; },
            [=]() -> const char* {
                return *plain == setup().data ? nullptr : "decrypted text differs from the data";
            }};
}

Side opensslDecrypt() {
    return {removing("d.out"),
            [] {
                return setup().opensslOk({"-decrypt", "-inform", "DER", "-in", setup().p("env.der"),
                                          "-recip", setup().p("cert.pem"), "-inkey",
                                          setup().p("key.pem"), "-out", setup().p("d.out")});
            },
            []() -> const char* {
                return test::readFile(setup().dir / "d.out") == setup().data
                           ? nullptr
                           : "openssl's decrypted text differs from the data";
            }};
}

// True when every pass ran and the last one's output holds; the benchmark fails otherwise.
bool held(benchmark::State& st, const Side& side, bool ran) {
    const char* failed = ran ? side.check() : "a call of the pass failed";
    if (failed)
        st.SkipWithError(failed);
    return !failed;
}

// Runs the side once an iteration with the floor's hash beside it (outside the timing), so the
// ratio to the floor (counter x_floor) is taken under the same load as the time.
void besideFloor(benchmark::State& st, Side side) {
    setup();
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, floor{};
    bool ran = true;
    for (auto _ : st) {
        st.PauseTiming();
        side.before();
        auto t0 = Clock::now();
        ran = engineHash() && ran;
        floor += Clock::now() - t0;
        st.ResumeTiming();
        auto t1 = Clock::now();
        ran = side.pass() && ran;
        ours += Clock::now() - t1;
        if (!ran)
            break;
    }
    if (!held(st, side, ran))
        return;
    st.counters["x_floor"] =
        std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(floor).count();
    perByte(st);
}

// The side alone, once an iteration.
void alone(benchmark::State& st, Side side) {
    setup();
    bool ran = true;
    for (auto _ : st) {
        st.PauseTiming();
        side.before();
        st.ResumeTiming();
        if (!(ran = side.pass()))
            break;
    }
    if (held(st, side, ran))
        perByte(st);
}

// Ours and openssl doing the same work in alternate passes: our time over the tool's, pass by
// pass. Every pass of either side must run; the last of each is checked.
void overOpenssl(benchmark::State& st, Side ours, Side tool) {
    setup();
    bool oursRan = true, toolRan = true;
    tqbench::alternatePassesEachFrom(
        st, ours.before, "ours", [&] { oursRan = ours.pass() && oursRan; }, tool.before, "openssl",
        [&] { toolRan = tool.pass() && toolRan; }, "ours_over_openssl");
    if (held(st, ours, oursRan))
        held(st, tool, toolRan);
}

void BM_OursSign(benchmark::State& st) {
    besideFloor(st, oursSign(false));
}
void BM_OursSignDetached(benchmark::State& st) {
    besideFloor(st, oursSign(true));
}
void BM_OpensslSign(benchmark::State& st) {
    besideFloor(st, opensslSign());
}
void BM_OursVerify(benchmark::State& st) {
    besideFloor(st, oursVerify());
}
void BM_OursVerifyDetached(benchmark::State& st) {
    besideFloor(st, oursVerifyDetached());
}
void BM_OpensslVerify(benchmark::State& st) {
    besideFloor(st, opensslVerify());
}
void BM_OursEncrypt(benchmark::State& st) {
    alone(st, oursEncrypt());
}
void BM_OpensslEncrypt(benchmark::State& st) {
    alone(st, opensslEncrypt());
}
void BM_OursDecrypt(benchmark::State& st) {
    alone(st, oursDecrypt());
}
void BM_OpensslDecrypt(benchmark::State& st) {
    alone(st, opensslDecrypt());
}
void BM_SignOverOpenssl(benchmark::State& st) {
    overOpenssl(st, oursSign(false), opensslSign());
}
void BM_VerifyOverOpenssl(benchmark::State& st) {
    overOpenssl(st, oursVerify(), opensslVerify());
}
void BM_EncryptOverOpenssl(benchmark::State& st) {
    overOpenssl(st, oursEncrypt(), opensslEncrypt());
}
void BM_DecryptOverOpenssl(benchmark::State& st) {
    overOpenssl(st, oursDecrypt(), opensslDecrypt());
}

#define TQ_CMS_BENCH(f) BENCHMARK(f)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()
TQ_CMS_BENCH(BM_Floor_EngineHash);
TQ_CMS_BENCH(BM_OursSign);
TQ_CMS_BENCH(BM_OursSignDetached);
TQ_CMS_BENCH(BM_OpensslSign);
TQ_CMS_BENCH(BM_OursVerify);
TQ_CMS_BENCH(BM_OursVerifyDetached);
TQ_CMS_BENCH(BM_OpensslVerify);
TQ_CMS_BENCH(BM_OursEncrypt);
TQ_CMS_BENCH(BM_OpensslEncrypt);
TQ_CMS_BENCH(BM_OursDecrypt);
TQ_CMS_BENCH(BM_OpensslDecrypt);
#define TQ_CMS_PAIR(f) BENCHMARK(f)->Unit(benchmark::kMillisecond)->Iterations(8)
TQ_CMS_PAIR(BM_SignOverOpenssl);
TQ_CMS_PAIR(BM_VerifyOverOpenssl);
TQ_CMS_PAIR(BM_EncryptOverOpenssl);
TQ_CMS_PAIR(BM_DecryptOverOpenssl);

} // namespace

BENCHMARK_MAIN();
