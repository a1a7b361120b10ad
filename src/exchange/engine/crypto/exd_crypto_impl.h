// The exchange object's cryptography: registerExdCrypto() lets cEXD make its CryptoAPI
// binding (with the workstation settings file) and its DER reader in its initialisation;
// exdWBotho() gives its Verba-OW binding, made when first needed; cEXD::mInitSignatura and
// mKillSignatura make and release its Signatura key-set profiles (cEXD_Signatura).
#pragma once

namespace tq {

class cEXD;
class tcWBotho;

void registerExdCrypto();
tcWBotho& exdWBotho(cEXD& exd);

} // namespace tq
