#include "crypto/ui/crypto_windows.h"

#include "crypto/cryptoapi/crypt32.h"
#include "crypto/ui/cert_view_window.h"
#include "crypto/ui/der_viewer_window.h"
#include "crypto/ui/workplace_window.h"

namespace tq {

namespace {

class QtCrypt32Windows : public Crypt32Windows {
public:
    void workplace(CryptoWorkplace& w) override {
        WorkplaceWindow window(w);
        window.run();
    }
    void viewCert(cCrypt32& c, const capi::CertContext* ctx) override {
        CertViewWindow window(c, ctx);
        window.run();
    }
};

} // namespace

void setupCryptoWindows() {
    static QtDerViewer derWindows;
    setDerViewer(&derWindows);
    static QtCrypt32Windows crypt32Windows;
    cCrypt32::setCrypt32Windows(&crypt32Windows);
}

} // namespace tq
