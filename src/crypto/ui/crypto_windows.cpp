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
#include "platform/ui/qt_ui.h"

#include <QCoreApplication>

namespace tq {

namespace {

// Every window is modal on the GUI thread; a caller on a worker waits for it to close.
class QtCrypt32Windows : public Crypt32Windows {
public:
    void workplace(CryptoWorkplace& w) override {
        kit::onGuiThread([&] {
            WorkplaceWindow window(w);
            window.run();
        });
    }
    void viewCert(cCrypt32& c, const capi::CertContext* ctx) override {
        kit::onGuiThread([&] {
            CertViewWindow window(c, ctx);
            window.run();
        });
    }
    void testHash(HashSelfTest& t) override {
        kit::onGuiThread([&] {
            HashTestWindow window(t);
            window.run();
        });
    }
};

class QtVerbaWindows : public VerbaWindows {
public:
    bool loadInSlot(tcWBotho& w) override {
        bool answer = false;
        kit::onGuiThread([&] {
            VerbaLoadSlotWindow window(w);
            answer = window.run() == 1;
        });
        return answer;
    }
    void viewKeys(tcWBotho& w) override {
        kit::onGuiThread([&] {
            VerbaKeysWindow window(w);
            window.run();
        });
    }
    void viewSlotsAndDirs(tcWBotho& w, const std::vector<std::string>& folders) override {
        kit::onGuiThread([&] {
            VerbaSlotsDirsWindow window(w, folders);
            window.run();
        });
    }
    int importKey(tcWBotho& w, std::string& baseDir, int kind) override {
        int answer = 0;
        kit::onGuiThread([&] {
            VerbaImportWindow window(w, baseDir, kind);
            window.run();
            answer = window.result();
        });
        return answer;
    }
};

class QtSignaturaWindows : public SignaturaWindows {
public:
    void viewKeys(cSignatura& s, std::string_view pse, uint32_t flags,
                  std::string_view gdbm) override {
        kit::onGuiThread([&] {
            SignaturaKeysWindow window(s, pse, flags, gdbm);
            window.run();
        });
    }
    void viewCert(cSignatura& s, const QSPKI_CERTLIST& rec) override {
        kit::onGuiThread([&] {
            SignaturaCertWindow window(s, rec);
            window.run();
        });
    }
    void dumpCert(cSignatura& /*s*/, const std::string& text) override {
        kit::onGuiThread([&] {
            SignaturaDumpWindow window(text);
            window.run();
        });
    }
    void importObject(cSignatura& s, int32_t ctx, int32_t kind) override {
        kit::onGuiThread([&] {
            SignaturaImportWindow window(s, ctx, kind);
            window.run();
        });
    }
    void exportObject(cSignatura& s, int32_t ctx, int32_t kind, std::string_view file) override {
        kit::onGuiThread([&] {
            SignaturaExportWindow window(s, ctx, kind, file);
            window.run();
        });
    }
    void encryptFile(cSignatura& s, int32_t ctx) override {
        kit::onGuiThread([&] {
            SignaturaEncryptWindow window(s, ctx);
            window.run();
        });
    }
};

class QtExdSignaturaWindows : public ExdSignaturaWindows {
public:
    void editProfile(cEXD_Signatura& s, int mode, std::size_t pos) override {
        kit::onGuiThread([&] {
            ExdProfileWindow window(s, mode, pos);
            window.run();
        });
    }
    void test(cEXD_Signatura& s, std::string_view pse, uint32_t flags,
              std::string_view gdbm) override {
        kit::onGuiThread([&] {
            ExdSignaturaTestWindow window(s, pse, flags, gdbm);
            window.run();
        });
    }
};

} // namespace

void setupCryptoWindows() {
    static QtDerViewer derWindows;
    kit::bindUntilQuit(derWindows, derViewer, setDerViewer);
    static QtCrypt32Windows crypt32Windows;
    kit::bindUntilQuit(crypt32Windows, cCrypt32::crypt32Windows, cCrypt32::setCrypt32Windows);
    static QtVerbaWindows verbaWindows;
    kit::bindUntilQuit(verbaWindows, tcWBotho::verbaWindows, tcWBotho::setVerbaWindows);
    static QtSignaturaWindows signaturaWindows;
    kit::bindUntilQuit(signaturaWindows, cSignatura::signaturaWindows,
                       cSignatura::setSignaturaWindows);
    static QtExdSignaturaWindows exdSignaturaWindows;
    kit::bindUntilQuit(exdSignaturaWindows, cEXD_Signatura::exdSignaturaWindows,
                       cEXD_Signatura::setExdSignaturaWindows);
    static QtSkziWindows skziWindows;
    kit::bindUntilQuit(skziWindows, cSKZI_DB::skziWindows, cSKZI_DB::setSkziWindows);
}

} // namespace tq
