// What the customs intake benchmarks share: the Verba-OW keys of customs and of the bank (the
// bank's key folder with its carrier), customs' signing and encrypting session, the exchange
// object set up for the bank, and the process's memory figures.
#pragma once

#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "platform/crypto/verba_api.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "support/test_env.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace tq::bench {

namespace sfs = std::filesystem;

inline std::string carrierOf(const sfs::path& base, const char* id) {
    return base.string() + "\\carriers\\" + std::string(id).substr(0, 10) + "\\";
}

// The key base of customs (0002...) and the bank (0001...) in `dir`/base and the bank's own key
// folder `dir`/keys0001ABCDEF; false when a key could not be made.
inline bool makeKeys(const sfs::path& dir) {
    const sfs::path base = dir / "base";
    for (const char* id : {"0001ABCDEF01", "0002ABCDEF01"})
        if (test::tqtool({"verba-keygen", base.string(), id}).exitCode != 0)
            return false;
    const sfs::path bank = dir / "keys0001ABCDEF";
    sfs::create_directories(bank);
    for (const auto& e : sfs::directory_iterator(base))
        if (e.path().filename() != "carriers")
            sfs::copy(e.path(), bank / e.path().filename(), sfs::copy_options::recursive);
    sfs::copy(base / "carriers" / "0001ABCDEF", bank,
              sfs::copy_options::recursive | sfs::copy_options::skip_existing);
    return true;
}

// Customs' session: its key on the carrier, the bank's public key for encrypting to it.
inline bool customsSession(tcWBotho& w, const sfs::path& base, std::string& bankKey) {
    if (w.mInit() != 0)
        return false;
    (void)fs::removeDrive("K:", "");
    if (!fs::defineDrive("K:", carrierOf(base, "0002ABCDEF01")))
        return false;
    const int key = w.mInitKey("K:", "");
    if (key != 0 && key != verba::E_REDEFINE)
        return false;
    w.SZBASEDIR = base.string();
    w.SZSECRETDIR = w.SZBASEDIR.str();
    w.mSignInitOnce();
    w.mCryptoInitOnce();
    return w.mExtractKey(w.SZBASEDIR.view(), "0001ABCDEF", bankKey) == 0;
}

// The exchange object of the bank 1234, its keys for every check and decryption in `dir`.
inline void bankExchange(cEXD& exd, const sfs::path& dir) {
    verba::resetDriver();
    fs::setStartFolder(dir.string());
    exd.INIFILE = (dir / "TQ_EXD.ini").string();
    assembleExchange(exd);
    const std::string keys = fs::fromPosix((dir / "keys0001ABCDEF").string());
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

} // namespace tq::bench
