#include "crypto/ui/crypto_windows.h"

#include "crypto/cryptoapi/crypt32.h"
#include "crypto/skzi/skzi_db.h"
#include "crypto/ui/cert_view_window.h"
#include "crypto/ui/der_viewer_window.h"
#include "crypto/ui/hash_test_window.h"
#include "crypto/ui/skzi_lists.h"
#include "crypto/ui/verba_import_window.h"
#include "crypto/ui/verba_keys_window.h"
#include "crypto/ui/verba_load_slot_window.h"
#include "crypto/ui/verba_slots_dirs_window.h"
#include "crypto/ui/workplace_window.h"
#include "crypto/verba/wbotho.h"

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
    void testHash(HashSelfTest& t) override {
        HashTestWindow window(t);
        window.run();
    }
};

class QtVerbaWindows : public VerbaWindows {
public:
    bool loadInSlot(tcWBotho& w) override {
        VerbaLoadSlotWindow window(w);
        return window.run() == 1;
    }
    void viewKeys(tcWBotho& w) override {
        VerbaKeysWindow window(w);
        window.run();
    }
    void viewSlotsAndDirs(tcWBotho& w, const std::vector<std::string>& folders) override {
        VerbaSlotsDirsWindow window(w, folders);
        window.run();
    }
    int importKey(tcWBotho& w, std::string& baseDir, int kind) override {
        VerbaImportWindow window(w, baseDir, kind);
        window.run();
        return window.result();
    }
};

} // namespace

void setupCryptoWindows() {
    static QtDerViewer derWindows;
    setDerViewer(&derWindows);
    static QtCrypt32Windows crypt32Windows;
    cCrypt32::setCrypt32Windows(&crypt32Windows);
    static QtVerbaWindows verbaWindows;
    tcWBotho::setVerbaWindows(&verbaWindows);
    static QtSkziWindows skziWindows;
    cSKZI_DB::setSkziWindows(&skziWindows);
}

} // namespace tq
