// The Verba-OW keys of a benchmark: two subscribers (the bank 0001ABCDEF01 and its
// correspondent 0002ABCDEF01) in a public-key base, and the bank's key folder as the exchange
// settings name it (the shared open keys and the bank's own carrier).
#pragma once

#include "crypto/verba/wbotho.h"
#include "platform/crypto/verba_api.h"
#include "platform/fs.h"
#include "support/test_env.h"

#include <filesystem>
#include <string>

namespace tqbench {

// The carrier folder of a subscriber in the base, as the stand-in's drive table takes it.
inline std::string verbaCarrier(const std::filesystem::path& base, const char* id) {
    return base.string() + "\\carriers\\" + std::string(id).substr(0, 10) + "\\";
}

// Makes dir/base and dir/keys0001ABCDEF; the bank's key folder, empty when a key was not made.
inline std::filesystem::path makeVerbaKeys(const std::filesystem::path& dir) {
    namespace sfs = std::filesystem;
    const sfs::path base = dir / "base";
    for (const char* id : {"0001ABCDEF01", "0002ABCDEF01"})
        if (tq::test::tqtool({"verba-keygen", base.string(), id}).exitCode != 0)
            return {};
    const sfs::path bank = dir / "keys0001ABCDEF";
    sfs::create_directories(bank);
    for (const auto& e : sfs::directory_iterator(base))
        if (e.path().filename() != "carriers")
            sfs::copy(e.path(), bank / e.path().filename(), sfs::copy_options::recursive);
    sfs::copy(base / "carriers" / "0001ABCDEF", bank,
              sfs::copy_options::recursive | sfs::copy_options::skip_existing);
    return bank;
}

// Loads the subscriber's keys from the base into the binding (the carrier mounted on K:) and
// opens signing and encryption over the base; false when a step failed.
inline bool loadVerbaKeys(tq::tcWBotho& w, const std::filesystem::path& base, const char* id) {
    if (w.mInit() != 0)
        return false;
    (void)tq::fs::removeDrive("K:", "");
    if (!tq::fs::defineDrive("K:", verbaCarrier(base, id)))
        return false;
    const int key = w.mInitKey("K:", "");
    if (key != 0 && key != tq::verba::E_REDEFINE)
        return false;
    w.SZBASEDIR = base.string();
    w.SZSECRETDIR = w.SZBASEDIR.str();
    w.mSignInitOnce();
    w.mCryptoInitOnce();
    return true;
}

} // namespace tqbench
