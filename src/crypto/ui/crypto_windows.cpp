#include "crypto/ui/crypto_windows.h"

#include "crypto/cryptoapi/crypt32.h"
#include "crypto/skzi/skzi_db.h"
#include "crypto/ui/cert_view_window.h"
#include "crypto/ui/der_viewer_window.h"
#include "crypto/ui/exd_profile_window.h"
#include "crypto/ui/exd_signatura_test_window.h"
#include "crypto/ui/hash_test_window.h"
#include "crypto/ui/signatura_cert_window.h"
#include "crypto/ui/signatura_dump_window.h"
#include "crypto/ui/signatura_encrypt_window.h"
#include "crypto/ui/signatura_export_window.h"
#include "crypto/ui/signatura_import_window.h"
#include "crypto/ui/signatura_keys_window.h"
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

class QtSignaturaWindows : public SignaturaWindows {
public:
    void viewKeys(cSignatura& s, std::string_view pse, uint32_t flags,
                  std::string_view gdbm) override {
        SignaturaKeysWindow window(s, pse, flags, gdbm);
        window.run();
    }
    void viewCert(cSignatura& s, const QSPKI_CERTLIST& rec) override {
        SignaturaCertWindow window(s, rec);
        window.run();
    }
    void dumpCert(cSignatura& /*s*/, const std::string& text) override {
        SignaturaDumpWindow window(text);
        window.run();
    }
    void importObject(cSignatura& s, int32_t ctx, int32_t kind) override {
        SignaturaImportWindow window(s, ctx, kind);
        window.run();
    }
    void exportObject(cSignatura& s, int32_t ctx, int32_t kind, std::string_view file) override {
        SignaturaExportWindow window(s, ctx, kind, file);
        window.run();
    }
    void encryptFile(cSignatura& s, int32_t ctx) override {
        SignaturaEncryptWindow window(s, ctx);
        window.run();
    }
};

class QtExdSignaturaWindows : public ExdSignaturaWindows {
public:
    void editProfile(cEXD_Signatura& s, int mode, std::size_t pos) override {
        ExdProfileWindow window(s, mode, pos);
        window.run();
    }
    void test(cEXD_Signatura& s, std::string_view pse, uint32_t flags,
              std::string_view gdbm) override {
        ExdSignaturaTestWindow window(s, pse, flags, gdbm);
        window.run();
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
    static QtSignaturaWindows signaturaWindows;
    cSignatura::setSignaturaWindows(&signaturaWindows);
    static QtExdSignaturaWindows exdSignaturaWindows;
    cEXD_Signatura::setExdSignaturaWindows(&exdSignaturaWindows);
    static QtSkziWindows skziWindows;
    cSKZI_DB::setSkziWindows(&skziWindows);
}

} // namespace tq
