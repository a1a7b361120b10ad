#include "crypto/ui/crypto_windows.h"

#include "crypto/ui/der_viewer_window.h"

namespace tq {

void setupCryptoWindows() {
    static QtDerViewer derWindows;
    setDerViewer(&derWindows);
}

} // namespace tq
