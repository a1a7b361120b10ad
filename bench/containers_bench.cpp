// The transport container of a Bank of Russia report of 50 MB (a 30 MB report and two 10 MB
// attachments): the assembly (every file signed and encrypted with the Verba-OW stand-in, the
// Base64 texts, the canonical text signed, the file written) beside the floor of the same
// cryptography done directly on the same files plus OpenSSL's EVP_EncodeBlock of the encrypted
// texts; and the container read back by our readers beside pugixml's parse. Each side checks it
// handled the three parts before its time counts.
#include "bench_count.h"
#include "bench_verba_keys.h"
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/form/run_settings.h"
#include "platform/crypto/verba_api.h"
#include "platform/fs.h"
#include "regulators/cbr_reports/containers/cexd_mpso.h"
#include "regulators/cbr_reports/containers/containers_module.h"
#include "shell/program.h"
#include "support/test_env.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace sfs = std::filesystem;
using namespace tq;
using tq::modules::cbr_reports::cEXD_MPSO;
using tq::modules::cbr_reports::gTransportDoc;

constexpr std::size_t kAttachment = 10u << 20;
constexpr std::size_t kReport = 30u << 20;

struct Setup {
    test::TempDir dir;
    cEXD exd;
    std::string report; // program path
    std::vector<sfs::path> files;
    bool ok = false;

    // The stand-in's keys go before OpenSSL's own cleanup at exit.
    ~Setup() { verba::resetDriver(); }
    Setup() {
        const sfs::path bank = tqbench::makeVerbaKeys(dir.path());
        if (bank.empty())
            return;
        verba::resetDriver();
        fs::setStartFolder(dir.str());
        exd.INIFILE = (dir / "TQ_EXD.ini").string();
        assembleExchange(exd);
        ExdModule m;
        m.name = "mpso";
        tq::modules::cbr_reports::assembleContainers(exd, m);
        exd.registerModule(std::move(m));
        const std::string keys = fs::fromPosix(bank.string());
        for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"szVerbaPath", keys},
                 {"szVerbaSign", "0001ABCDEF01"},
                 {"szVerbaCode", "0001ABCDEF"},
                 {"szVerbaCodeFor", "0002ABCDEF"},
                 {"szVerbaVirtualDisk", keys},
                 {"szFNSVDisk", "K:"},
                 {"szBankRegn", "1234"},
                 {"szNumFil", "0"},
                 {"fLog", "0"}})
            exd.mPutIniValue(k, v);
        exd.mInit();
        loadRunSettings(exd);
        // The attachments and the report that lists them, its rows making up its size.
        const sfs::path rep = dir / "rep";
        sfs::create_directories(rep);
        std::string header = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<F0409101 "
                             "\xCA\xEE\xE4\xD4\xEE\xF0\xEC\xFB=\"0409101\"><\xC4\xE0\xED\xED\xFB"
                             "\xE5><\xC4\xE0\xED\xED\xFB\xE5\xCE\xF2\xF7\xE5\xF2>";
        for (int n = 1; n <= 2; ++n) {
            const std::string name = "att" + std::to_string(n) + ".pdf";
            std::string bytes(kAttachment, '\0');
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = char((i * 2654435761u) >> 13);
            std::ofstream(rep / name, std::ios::binary) << bytes;
            header +=
                "<\xC8\xED\xF4\xD4\xE0\xE9\xEB \xC8\xEC\xFF\xD4\xE0\xE9\xEB\xE0=\"" + name +
                "\" \xD2\xE8\xEF\xD4\xE0\xE9\xEB\xE0=\"PDF\" \xCA\xEE\xEB\xC1\xE0\xE9\xF2=\"" +
                std::to_string(kAttachment) + "\"/>";
            files.push_back(rep / name);
        }
        std::string text = header + "</\xC4\xE0\xED\xED\xFB\xE5\xCE\xF2\xF7\xE5\xF2></\xC4\xE0\xED"
                                    "\xED\xFB\xE5><Rows>\r\n";
        for (int i = 0; text.size() < kReport; ++i)
            text += "<Row N=\"" + std::to_string(i) +
                    "\" Sum=\"123456.78\" Acc=\"40702810000000000001\"/>\r\n";
        text += "</Rows></F0409101>\r\n";
        std::ofstream(rep / "f101.xml", std::ios::binary) << text;
        files.insert(files.begin(), rep / "f101.xml");
        report = fs::fromPosix((rep / "f101.xml").string());
        ok = true;
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

std::size_t parts(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = 0;
         (at = text.find("<\xC4\xE0\xED\xED\xFB\xE5\xD2\xCA ", at)) != std::string::npos; ++at)
        ++n;
    return n;
}

// The container made by the handler, written into a fresh folder each time.
void BM_ContainerAssembly(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok)
        return state.SkipWithError("no keys");
    cEXD_MPSO* h = s.exd.modules().handler<cEXD_MPSO>();
    if (!h)
        return state.SkipWithError("no handler");
    const sfs::path out = s.dir / "out";
    for (auto _ : state) {
        state.PauseTiming();
        sfs::remove_all(out);
        state.ResumeTiming();
        std::string id;
        if (h->mMakeContainer(s.report, fs::fromPosix(out.string()), id, 0) != 0)
            return state.SkipWithError("not made");
        state.PauseTiming();
        std::string text;
        for (const auto& e : sfs::directory_iterator(out))
            text = test::readFile(e.path());
        if (!tqbench::countIs(state, "parts", parts(text), 3))
            return;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ContainerAssembly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor: the same files signed and encrypted by the stand-in directly, their encrypted
// texts encoded by OpenSSL, one more signature for the container.
void BM_SignEncryptEncodeFloor(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ok)
        return state.SkipWithError("no keys");
    const sfs::path base = s.dir / "base";
    tcWBotho w;
    if (!tqbench::loadVerbaKeys(w, base, "0001ABCDEF01"))
        return state.SkipWithError("no key");
    std::string recipient;
    if (w.mExtractKey(w.SZBASEDIR.view(), "0002ABCDEF", recipient) != 0)
        return state.SkipWithError("no recipient");
    for (auto _ : state) {
        std::size_t done = 0, encoded = 0;
        for (const sfs::path& f : s.files) {
            std::string data = test::readFile(f), signature, signer;
            if (w.mSignMemSeparateEx(data, signature, signer) != 0 ||
                w.mEnCryptMemEx(data, "0001ABCDEF", {recipient}) != 0)
                return state.SkipWithError("crypto failed");
            std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
            encoded += std::size_t(EVP_EncodeBlock(
                reinterpret_cast<unsigned char*>(out.data()),
                reinterpret_cast<const unsigned char*>(data.data()), int(data.size())));
            ++done;
        }
        std::string canonical(encoded, 'A'), signature, signer;
        if (w.mSignMemSeparateEx(canonical, signature, signer) != 0)
            return state.SkipWithError("crypto failed");
        if (!tqbench::countIs(state, "parts", done, 3))
            return;
    }
}
BENCHMARK(BM_SignEncryptEncodeFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The container both readers read, made once; empty when it could not be made.
std::string madeContainer() {
    Setup& s = setup();
    if (!s.ok)
        return {};
    const sfs::path out = s.dir / "read";
    static std::string path;
    if (!path.empty())
        return path;
    cEXD_MPSO* h = s.exd.modules().handler<cEXD_MPSO>();
    std::string id;
    if (!h || h->mMakeContainer(s.report, fs::fromPosix(out.string()), id, 0) != 0)
        return {};
    for (const auto& e : sfs::directory_iterator(out))
        path = e.path().string();
    return path;
}

// The container read back by the handler's readers.
void BM_ContainerRead(benchmark::State& state) {
    const std::string path = madeContainer();
    if (path.empty())
        return state.SkipWithError("no container");
    cEXD_MPSO h;
    for (auto _ : state) {
        gTransportDoc doc;
        if (h.mFile2TransportDoc(fs::fromPosix(path), doc) != 0)
            return state.SkipWithError(("the container was refused: " + h.refusal()).c_str());
        if (!tqbench::countIs(state, "parts", doc.GTK.QDATATK.size(), 3))
            return;
        h.mFreeTransportDoc(doc);
    }
}
BENCHMARK(BM_ContainerRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same file parsed by pugixml (read whole, DOM built), its data parts counted.
void BM_ContainerReadPugixml(benchmark::State& state) {
    const std::string path = madeContainer();
    if (path.empty())
        return state.SkipWithError("no container");
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(path.c_str()))
            return state.SkipWithError("pugixml refused the file");
        std::size_t n = 0;
        for (pugi::xml_node c : doc.document_element().children())
            // pugixml keeps the file's windows-1251 bytes as they stand.
            n += std::string_view(c.name()) == "\xC4\xE0\xED\xED\xFB\xE5\xD2\xCA";
        if (!tqbench::countIs(state, "parts", n, 3))
            return;
    }
}
BENCHMARK(BM_ContainerReadPugixml)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
