// The notary list refill over 2,000 signed notifications (each read, named and its detached
// signature verified against the trust anchors): cold (a fresh object) and cached (a refill of
// unchanged files), beside `openssl cms -verify` of the same files, one process per file, timed
// in the same run. Each side checks it handled every file.
#include "notary/notarius.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/crypto/gost.h"
#include "platform/fs.h"
#include "run_quiet.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace sfs = std::filesystem;

// The set-up loop, the pass checks and the item counts share this number, so changing it here
// scales them together.
constexpr int kFiles = 2000;

// The signed files and key material that the three benchmarks share, in one temporary folder that
// goes when the object is destroyed. A failed step returns from the constructor early with ok
// still false, and each benchmark tests ok before it uses the tree.
struct Signed {
    sfs::path root;
    std::string out;
    bool ok = false;

    Signed() {
        char tmpl[] = "/tmp/tq_notary_bench_XXXXXX";
        if (!mkdtemp(tmpl) || !tq::gost::init())
            return;
        root = tmpl;
        tq::gost::Pkey key = tq::gost::generateKey(256);
        tq::gost::Cert cert = tq::gost::selfSignedCert(key.get(), "TQ bench", "TQ", 30, 4242);
        if (!key || !cert)
            return;
        // The certificate is self-signed, so the same one serves as the signer's in MY and as its
        // own trust anchor in ROOT. The private key goes beside the MY copy only.
        for (const char* store : {"MY", "ROOT"}) {
            sfs::create_directories(root / "crypto" / store);
            std::ofstream(root / "crypto" / store / "bank.pem") << tq::gost::certToPem(cert.get());
        }
        std::ofstream(root / "crypto/MY/bank.key") << tq::gost::keyToPem(key.get());
        // A further copy outside the stores, handed to the openssl processes as their -CAfile.
        std::ofstream(root / "bank.pem") << tq::gost::certToPem(cert.get());
        std::ofstream(root / "tq.cnf") << tq::gost::configText();
        // Set in this process's environment, which child processes started later inherit.
        setenv("OPENSSL_CONF", (root / "tq.cnf").c_str(), 1);
        tq::capi::setCryptoRoot(tq::fs::fromPosix((root / "crypto").string()) + "\\");
        tq::cNotarius n;
        n.INIFILE = (root / "ZN_Notarius.ini").string();
        n.mInit();
        n.SZPATHSAVE = root.string() + "/in/";
        out = root.string() + "/out/";
        sfs::create_directories(n.SZPATHSAVE.str());
        tq::Queue<tq::tqCertList> my;
        n.PCCRYPT32->mListCertMY(my);
        // Exactly one certificate must be found, the one written above; the queue is read from
        // index 1.
        if (my.records() != 1)
            return;
        tq::cCrypt32::Cert c = n.mFindCert(my[1].SZSERIALNUMBER.view());
        if (!c)
            return;
        int made = 0;
        for (int i = 0; i < kFiles; ++i) {
            tq::gNotary r = n.mNewNotary(1);
            tq::cNotarius::mFillSampleNotary(r);
            // Set after the sample fill, which therefore cannot overwrite it: the contracts are
            // numbered 0 to 1999.
            r.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1.GPLEDGECONTRACT.SZNUMBER =
                std::to_string(i);
            std::string path;
            // Signing needs the path the XML step hands back, so it runs only when that step
            // returned 1. A file counts as made when both succeed, and a single failure leaves ok
            // false.
            if (n.mNotary2XML(r, &path) == 1 && n.mSignFile(c, path, out) == 1)
                ++made;
        }
        n.PCCRYPT32->mCertFreeCertificateContext(c);
        ok = made == kFiles;
    }
    ~Signed() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing, since
        // an exception leaving a destructor would end the program.
        if (!root.empty())
            sfs::remove_all(root, ec);
    }
};

// Built on the first call and kept until the program exits, so repeated benchmark runs reuse one
// tree. Callers fetch it before their timed loop, which keeps the signing of the files out of the
// measurement.
Signed& files() {
    static Signed s;
    return s;
}

// The signatures of a listing that checked out: each file's row is followed by its signature's,
// marked valid.
std::size_t validSignatures(const tq::Queue<tq::tqNotaryRow>& list) {
    std::size_t n = 0;
    for (const tq::tqNotaryRow& r : list.items())
        n += r.LICON == 3 && r.LSTYLE == 2;
    return n;
}

void BM_NotaryListCold(benchmark::State& state) {
    Signed& s = files();
    if (!s.ok) {
        state.SkipWithError("the signed notifications were not made");
        return;
    }
    for (auto _ : state) {
        // Made inside the loop so that no pass inherits anything from an earlier object; its
        // construction and destruction are therefore timed too.
        tq::cNotarius n;
        n.INIFILE = (s.root / "ZN_Notarius.ini").string();
        tq::Queue<tq::tqNotaryRow> list;
        n.mFillList(s.out, tq::cNotarius::ListKind::Out, list);
        // Two rows per file: 2,000 files must give 4,000 rows, 2,000 of them valid signatures.
        if (list.records() != 2 * kFiles || validSignatures(list) != static_cast<std::size_t>(kFiles)) {
            state.SkipWithError("not every file was listed valid");
            return;
        }
    }
    // Makes the reported rate files per second: 3 passes count as 6,000 items.
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_NotaryListCached(benchmark::State& state) {
    Signed& s = files();
    if (!s.ok) {
        state.SkipWithError("the signed notifications were not made");
        return;
    }
    tq::cNotarius n;
    n.INIFILE = (s.root / "ZN_Notarius.ini").string();
    tq::Queue<tq::tqNotaryRow> list;
    // An untimed first fill, so that every timed pass is a refill by the same object.
    n.mFillList(s.out, tq::cNotarius::ListKind::Out, list);
    for (auto _ : state) {
        n.mFillList(s.out, tq::cNotarius::ListKind::Out, list);
        // This also shows that a refill replaces the rows: appending would give 8,000 on the first
        // timed pass and stop the run.
        if (list.records() != 2 * kFiles || validSignatures(list) != static_cast<std::size_t>(kFiles)) {
            state.SkipWithError("not every file was listed valid");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_OpensslCmsVerify(benchmark::State& state) {
    Signed& s = files();
    if (!s.ok) {
        state.SkipWithError("the signed notifications were not made");
        return;
    }
    std::vector<std::string> names;
    // Collected before timing starts. The signatures are passed over because the extension of
    // "a.xml.p7s" is ".p7s".
    for (const auto& e : sfs::directory_iterator(s.out))
        if (e.path().extension() == ".xml")
            names.push_back(e.path().string());
    for (auto _ : state) {
        int verified = 0;
        // Each exit status of 0 adds one. The signature is detached, so -content supplies the XML
        // it covers, and -out discards the copy openssl would otherwise print.
        for (const std::string& f : names)
            verified += tq::bench::runQuiet({"openssl", "cms", "-verify", "-engine", "gost",
                                             "-inform", "DER", "-binary", "-in", f + ".p7s",
                                             "-content", f, "-CAfile", (s.root / "bank.pem").string(),
                                             "-out", "/dev/null"}) == 0;
        if (verified != kFiles) {
            state.SkipWithError("openssl did not verify every file");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_NotaryListCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NotaryListCached)->Unit(benchmark::kMillisecond);
// One pass already starts 2,000 processes, so the count is fixed at 1, while the cached list
// leaves its count to the library.
BENCHMARK(BM_OpensslCmsVerify)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
