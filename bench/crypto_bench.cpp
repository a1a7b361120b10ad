// CMS on a 10 MB file: our calls (the CryptoAPI binding over the GOST back end) beside the
// openssl tool doing the same work on the same file in the same run, and beside the floor of
// signing and verifying: the engine's GOST R 34.11-2012 hash of the same 10 MB in one call.
// Each signing and checking benchmark reports x_floor, its time over the floor's, measured
// beside it in the same iterations; the ratio is what counts on a busy machine.
#include "crypto/cryptoapi/crypt32.h"
#include "platform/crypto/gost.h"
#include "platform/fs.h"
#include "support/test_env.h"

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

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
    void openssl(std::vector<std::string> args) {
        if (!opensslOk(std::move(args)))
            std::abort();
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
void engineHash() {
    static const EVP_MD* md = EVP_get_digestbyname("md_gost12_256");
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    const std::string& data = setup().data;
    if (!md || EVP_Digest(data.data(), data.size(), out, &n, md, nullptr) != 1 || n != 32)
        std::abort();
}

void BM_Floor_EngineHash(benchmark::State& st) {
    setup();
    for (auto _ : st)
        engineHash();
    perByte(st);
}

// Runs `work` once an iteration with the floor's hash beside it (outside the timing), so the
// ratio to the floor (counter x_floor) is taken under the same load as the time.
template <class F> void besideFloor(benchmark::State& st, F work) {
    setup();
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, floor{};
    for (auto _ : st) {
        st.PauseTiming();
        auto t0 = Clock::now();
        engineHash();
        floor += Clock::now() - t0;
        st.ResumeTiming();
        auto t1 = Clock::now();
        work();
        ours += Clock::now() - t1;
    }
    st.counters["x_floor"] =
        std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(floor).count();
    perByte(st);
}

// What the last round signed, checked by openssl once the timing is over.
void oursSign(benchmark::State& st, bool detached) {
    std::string sig;
    besideFloor(st, [&] {
        if (setup().c.mCryptSignMessage(setup().cert, setup().data, detached, sig) != 1)
            std::abort();
    });
    if (!setup().opensslAccepts(sig, detached))
        st.SkipWithError("openssl does not accept the signature made");
}
void BM_OursSign(benchmark::State& st) {
    oursSign(st, false);
}
void BM_OursSignDetached(benchmark::State& st) {
    oursSign(st, true);
}
void BM_OpensslSign(benchmark::State& st) {
    besideFloor(st, [] {
        setup().openssl({"-sign", "-nodetach", "-in", setup().p("data.bin"), "-signer",
                         setup().p("cert.pem"), "-inkey", setup().p("key.pem"), "-outform", "DER",
                         "-out", setup().p("o.der")});
    });
    gost::Trust t;
    t.anchors.push_back(setup().x509.get());
    gost::Verified v;
    if (!gost::cmsVerify(test::readFile(setup().dir / "o.der"), nullptr, t, v) ||
        v.content != setup().data)
        st.SkipWithError("the signature openssl made does not check out to the data");
}
void BM_OursVerify(benchmark::State& st) {
    besideFloor(st, [] {
        gost::Trust t;
        t.anchors.push_back(setup().x509.get());
        gost::Verified v;
        if (!gost::cmsVerify(setup().attached, nullptr, t, v) || v.content.size() != kSize)
            std::abort();
    });
}
// The program's road for a detached signature: the CryptoAPI binding, trust from the stores.
void BM_OursVerifyDetached(benchmark::State& st) {
    besideFloor(st, [] {
        cCrypt32::Cert signer = nullptr;
        if (setup().c.mCryptVerifyDetachedMessageSignature(setup().detached, setup().data,
                                                           &signer) != 1)
            std::abort();
        setup().c.mCertFreeCertificateContext(signer);
    });
}
void BM_OpensslVerify(benchmark::State& st) {
    besideFloor(st, [] {
        setup().openssl({"-verify", "-inform", "DER", "-in", setup().p("att.der"), "-CAfile",
                         setup().p("cert.pem"), "-out", setup().p("v.out")});
    });
    if (test::readFile(setup().dir / "v.out") != setup().data)
        st.SkipWithError("the content openssl checked differs from the data");
}
void BM_OursEncrypt(benchmark::State& st) {
    std::string env;
    for (auto _ : st)
        if (setup().c.mEncryptBuff(setup().cert, setup().cert, setup().data, env) != 1)
            return st.SkipWithError("encryption failed");
    // What the last round made must open to the data it was given.
    std::string plain;
    if (setup().c.mDecryptBuff(env, plain, 0) != 1 || plain != setup().data)
        return st.SkipWithError("the envelope made does not open to the data");
    perByte(st);
}
void BM_OpensslEncrypt(benchmark::State& st) {
    for (auto _ : st)
        setup().openssl({"-encrypt", "-gost89", "-in", setup().p("data.bin"), "-outform", "DER",
                         "-out", setup().p("e.der"), setup().p("cert.pem")});
    std::string plain;
    if (setup().c.mDecryptBuff(test::readFile(setup().dir / "e.der"), plain, 0) != 1 ||
        plain != setup().data)
        return st.SkipWithError("the envelope openssl made does not open to the data");
    perByte(st);
}
void BM_OursDecrypt(benchmark::State& st) {
    std::string plain;
    for (auto _ : st)
        if (setup().c.mDecryptBuff(setup().envelope, plain, 0) != 1)
            return st.SkipWithError("decryption failed");
    if (plain != setup().data)
        return st.SkipWithError("decrypted text differs from the data");
    perByte(st);
}
void BM_OpensslDecrypt(benchmark::State& st) {
    for (auto _ : st)
        setup().openssl({"-decrypt", "-inform", "DER", "-in", setup().p("env.der"), "-recip",
                         setup().p("cert.pem"), "-inkey", setup().p("key.pem"), "-out",
                         setup().p("d.out")});
    if (test::readFile(setup().dir / "d.out") != setup().data)
        return st.SkipWithError("openssl's decrypted text differs from the data");
    perByte(st);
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

} // namespace

BENCHMARK_MAIN();
