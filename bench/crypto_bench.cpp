// CMS on a 10 MB file: our calls (the CryptoAPI binding over the GOST back end) beside the
// openssl tool doing the same work on the same file in the same run.
#include "crypto/cryptoapi/crypt32.h"
#include "platform/crypto/gost.h"
#include "platform/fs.h"
#include "support/test_env.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tq;

struct Setup {
    test::TempDir dir;
    std::string data, attached, envelope;
    cCrypt32 c;
    cCrypt32::Cert cert = nullptr;
    Setup() {
        gost::init();
        test::writeFile(dir / "tq.cnf", gost::configText());
        gost::Pkey key = gost::generateKey(256);
        gost::Cert x = gost::selfSignedCert(key.get(), "bench", "TQ", 30, 77);
        test::writeFile(dir / "MY/bench.pem", gost::certToPem(x.get()));
        test::writeFile(dir / "MY/bench.key", gost::keyToPem(key.get()));
        test::writeFile(dir / "ROOT/bench.pem", gost::certToPem(x.get()));
        test::writeFile(dir / "cert.pem", gost::certToPem(x.get()));
        test::writeFile(dir / "key.pem", gost::keyToPem(key.get()));
        data = test::randomBytes(10 * 1024 * 1024, 1);
        test::writeFile(dir / "data.bin", data);
        capi::setCryptoRoot(fs::fromPosix(dir.str()) + "\\");
        c.mInit();
        cert = c.mFindCertBySN(capi::kProvSystemA, capi::kCurrentUser, "4D", "", "MY");
        c.mCryptSignMessage(cert, data, false, attached);
        c.mEncryptBuff(cert, cert, data, envelope);
        test::writeFile(dir / "att.der", attached);
        test::writeFile(dir / "env.der", envelope);
    }
    void openssl(std::vector<std::string> args) {
        std::vector<std::string> argv = {"env",     "OPENSSL_CONF=" + (dir / "tq.cnf").string(),
                                         "openssl", "cms",
                                         "-engine", "gost",
                                         "-binary"};
        argv.insert(argv.end(), args.begin(), args.end());
        if (test::run(argv).exitCode != 0)
            std::abort();
    }
    std::string p(const char* n) { return (dir / n).string(); }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_OursSign(benchmark::State& st) {
    std::string sig;
    for (auto _ : st)
        benchmark::DoNotOptimize(
            setup().c.mCryptSignMessage(setup().cert, setup().data, false, sig));
}
void BM_OpensslSign(benchmark::State& st) {
    for (auto _ : st)
        setup().openssl({"-sign", "-nodetach", "-in", setup().p("data.bin"), "-signer",
                         setup().p("cert.pem"), "-inkey", setup().p("key.pem"), "-outform", "DER",
                         "-out", setup().p("o.der")});
}
void BM_OursVerify(benchmark::State& st) {
    std::string back;
    for (auto _ : st) {
        auto g = gost::certFromBytes(test::readFile(setup().dir / "cert.pem"));
        gost::Trust t;
        t.anchors.push_back(g.get());
        gost::Verified v;
        if (!gost::cmsVerify(setup().attached, nullptr, t, v))
            std::abort();
    }
}
void BM_OpensslVerify(benchmark::State& st) {
    for (auto _ : st)
        setup().openssl({"-verify", "-inform", "DER", "-in", setup().p("att.der"), "-CAfile",
                         setup().p("cert.pem"), "-out", setup().p("v.out")});
}
void BM_OursEncrypt(benchmark::State& st) {
    std::string env;
    for (auto _ : st)
        benchmark::DoNotOptimize(
            setup().c.mEncryptBuff(setup().cert, setup().cert, setup().data, env));
}
void BM_OpensslEncrypt(benchmark::State& st) {
    for (auto _ : st)
        setup().openssl({"-encrypt", "-gost89", "-in", setup().p("data.bin"), "-outform", "DER",
                         "-out", setup().p("e.der"), setup().p("cert.pem")});
}
void BM_OursDecrypt(benchmark::State& st) {
    std::string plain;
    for (auto _ : st)
        benchmark::DoNotOptimize(setup().c.mDecryptBuff(setup().envelope, plain, 0));
}
void BM_OpensslDecrypt(benchmark::State& st) {
    for (auto _ : st)
        setup().openssl({"-decrypt", "-inform", "DER", "-in", setup().p("env.der"), "-recip",
                         setup().p("cert.pem"), "-inkey", setup().p("key.pem"), "-out",
                         setup().p("d.out")});
}

BENCHMARK(BM_OursSign)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OpensslSign)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OursVerify)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OpensslVerify)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OursEncrypt)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OpensslEncrypt)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OursDecrypt)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OpensslDecrypt)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
