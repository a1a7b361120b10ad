// The windows of the cryptography library.
//
// The headless readers reach their viewer through DerViewer (crypto/der/der_viewer.h); this
// library implements it over its window and binds it in setupCryptoWindows(), the one entry
// point the program calls, once, at start-up. Unbound, the readers build their trees and show
// no window. Tests bind their own implementation, or call this function for the real one.
#pragma once

namespace tq {

void setupCryptoWindows();

} // namespace tq
