#include "exchange/engine/crypto/exd_crypto_impl.h"

#include "exchange/engine/crypto/exd_verba_crypto.h"

#include "crypto/cryptoapi/crypt32.h"
#include "crypto/der/der.h"
#include "crypto/signatura/exd_signatura.h"
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "platform/text_trim.h"

#include <cstring>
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

// Lets go of what makeObjects and exdWBotho made (the exchange object's destructor calls it after
// the services that use them are gone).
void killObjects(cEXD& exd) {
    delete exd.PCWBOTHO;
    exd.PCWBOTHO = nullptr;
    delete exd.PCDER;
    exd.PCDER = nullptr;
    delete exd.PCCRYPT32;
    exd.PCCRYPT32 = nullptr;
}

void makeSignatura(cEXD& exd) {
    exd.PCEXD_SIGNATURA = new cEXD_Signatura;
    exd.PCEXD_SIGNATURA->INIFILE = exd.INIFILE.view();
    exd.PCEXD_SIGNATURA->mInit();
}

void killSignatura(cEXD& exd) {
    exd.PCEXD_SIGNATURA->mKill();
    delete exd.PCEXD_SIGNATURA;
    exd.PCEXD_SIGNATURA = nullptr;
}

} // namespace

void registerExdCrypto() {
    cEXD::pfCryptoInit = &makeObjects;
    cEXD::pfCryptoKill = &killObjects;
    cEXD::pfSignaturaInit = &makeSignatura;
    cEXD::pfSignaturaKill = &killSignatura;
}

tcWBotho& exdWBotho(cEXD& exd) {
    static std::mutex m;
    std::lock_guard lock(m);
    if (!exd.PCWBOTHO)
        exd.PCWBOTHO = new tcWBotho;
    return *exd.PCWBOTHO;
}

std::string verbaFieldText(const char* p, std::size_t n) {
    return trimmedBoth(std::string_view(p, strnlen(p, n)));
}

} // namespace tq
