// The exchange object's cryptography: registerExdCrypto() lets cEXD make its CryptoAPI
// binding (with the workstation settings file) and its DER reader in its initialisation;
// exdWBotho() gives its Verba-OW binding, made when first needed; cEXD::mInitSignatura and
// mKillSignatura make and release its Signatura key-set profiles (cEXD_Signatura).
#pragma once

#include <cstddef>
#include <string>

namespace tq {

class cEXD;
class tcWBotho;

void registerExdCrypto();
tcWBotho& exdWBotho(cEXD& exd);

// A fixed text field of Verba-OW's key and certificate records (`n` bytes at `p`, up to the
// first NUL), without the blanks around it.
std::string verbaFieldText(const char* p, std::size_t n);

} // namespace tq
