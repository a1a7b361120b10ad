/*
 * Links the exchange core to its crypto objects through a hook, cEXD::pfCryptoInit, that makes
 * whichever of the three is still null, while exdWBotho makes the Verba binding on first use.
 */
#include "crypto/exd_crypto.h"

#include "crypto/exd_verba_crypto.h"

#include "crypto/cryptoapi/crypt32.h"
#include "crypto/der/der.h"
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"

#include <mutex>

namespace tq {

namespace {

void makeObjects(cEXD& exd) {
    if (!exd.PCCRYPT32) {
        exd.PCCRYPT32 = new cCrypt32;
        exd.PCCRYPT32->INIFILE = exd.INIFILE.view();
        exd.PCCRYPT32->mInit();
    }
    if (!exd.PCDER) {
        exd.PCDER = new cDER;
        exd.PCDER->mInit();
    }
    // Signing, verification and encryption of the exchange core go through Verba-OW.
    if (!exd.PCCRYPTO) {
        exd.PCCRYPTO = new cExdVerbaCrypto;
        exd.PCCRYPTO->PCEXD = &exd;
        (void)exd.PCCRYPTO->mInit();
    }
}

} // namespace

void registerExdCrypto() {
    cEXD::pfCryptoInit = &makeObjects;
}

tcWBotho& exdWBotho(cEXD& exd) {
    static std::mutex m;
    // Two threads asking at once must get the same binding, so the null check and the creation
    // share one lock.
    std::lock_guard lock(m);
    if (!exd.PCWBOTHO)
        exd.PCWBOTHO = new tcWBotho;
    return *exd.PCWBOTHO;
}

} // namespace tq
