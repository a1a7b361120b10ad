// The windows of the cryptography library.
//
// The headless objects reach their windows through small interfaces: the DER readers through
// DerViewer (crypto/der/der_viewer.h), the CryptoAPI binding through Crypt32Windows, the
// Verba-OW binding through VerbaWindows, the Signatura manager through SignaturaWindows, the
// exchange signing profiles through ExdSignaturaWindows, the register of cryptographic means
// through SkziWindows. This library implements them over its windows and
// binds them in setupCryptoWindows(), the one entry point the program calls, once, at
// start-up. Unbound, the objects do their work and show no window. Tests bind their own
// implementation, or call this function for the real one.
#pragma once

namespace tq {

void setupCryptoWindows();

} // namespace tq
