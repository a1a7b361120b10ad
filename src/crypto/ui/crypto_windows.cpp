/*
 * Connects the headless cryptography objects to their Qt windows. Each adapter class overrides one
 * interface, and its methods turn a call into a modal window built from the caller's arguments.
 * Where the caller needs nothing but the closing code or no answer at all, kit::runModal does the
 * whole job; where a value must be read from the window after it closes, the window is a local
 * inside a function run on the GUI thread. setupCryptoWindows() binds one static object of each
 * adapter.
 */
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
    void workplace(CryptoWorkplace& w) override { kit::runModal<WorkplaceWindow>(w); }
    void viewCert(cCrypt32& c, const capi::CertContext* ctx) override {
        kit::runModal<CertViewWindow>(c, ctx);
    }
    void testHash(HashSelfTest& t) override { kit::runModal<HashTestWindow>(t); }
};

class QtVerbaWindows : public VerbaWindows {
public:
    // A closing code of 1 means the key was loaded; any other code gives false.
    bool loadInSlot(tcWBotho& w) override { return kit::runModal<VerbaLoadSlotWindow>(w) == 1; }
    void viewKeys(tcWBotho& w) override { kit::runModal<VerbaKeysWindow>(w); }
    void viewSlotsAndDirs(tcWBotho& w, const std::vector<std::string>& folders) override {
        kit::runModal<VerbaSlotsDirsWindow>(w, folders);
    }
    // The answer is read from the window once run() has returned, so the window is a named local
    // that is still alive then. The lambda writes into this method's own variable, which works
    // because the call waits for it to finish.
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
        kit::runModal<SignaturaKeysWindow>(s, pse, flags, gdbm);
    }
    void viewCert(cSignatura& s, const QSPKI_CERTLIST& rec) override {
        kit::runModal<SignaturaCertWindow>(s, rec);
    }
    // The window needs just the finished text, so the manager is not used.
    void dumpCert(cSignatura& /*s*/, const std::string& text) override {
        kit::runModal<SignaturaDumpWindow>(text);
    }
    // Returns what lastResult() reports after the window has closed, not the code that run()
    // closed with. The export below works the same way.
    int importObject(cSignatura& s, int32_t ctx, int32_t kind) override {
        return kit::onGuiThreadFor([&] {
            SignaturaImportWindow w(s, ctx, kind);
            w.run();
            return w.lastResult();
        });
    }
    int exportObject(cSignatura& s, int32_t ctx, int32_t kind, std::string_view file) override {
        return kit::onGuiThreadFor([&] {
            SignaturaExportWindow w(s, ctx, kind, file);
            w.run();
            return w.lastResult();
        });
    }
    void encryptFile(cSignatura& s, int32_t ctx) override {
        kit::runModal<SignaturaEncryptWindow>(s, ctx);
    }
};

class QtExdSignaturaWindows : public ExdSignaturaWindows {
public:
    // The mode is passed on unchanged: 1 adds, 2 changes, 3 deletes, and other values open the
    // profile for viewing.
    void editProfile(cEXD_Signatura& s, int mode, std::size_t pos) override {
        kit::runModal<ExdProfileWindow>(s, mode, pos);
    }
    void test(cEXD_Signatura& s, std::string_view pse, uint32_t flags,
              std::string_view gdbm) override {
        kit::runModal<ExdSignaturaTestWindow>(s, pse, flags, gdbm);
    }
};

} // namespace

// The adapters are function statics, built on the first call and alive until the program ends, so
// a bound object cannot disappear while a caller may still use it. A new interface needs its own
// static and its own bindUntilQuit line here.
void setupCryptoWindows() {
    static QtDerViewer derWindows;
    kit::bindUntilQuit(derWindows, DerViewer::bound, DerViewer::bind);
    static QtCrypt32Windows crypt32Windows;
    kit::bindUntilQuit(crypt32Windows, Crypt32Windows::bound, Crypt32Windows::bind);
    static QtVerbaWindows verbaWindows;
    kit::bindUntilQuit(verbaWindows, VerbaWindows::bound, VerbaWindows::bind);
    static QtSignaturaWindows signaturaWindows;
    kit::bindUntilQuit(signaturaWindows, SignaturaWindows::bound, SignaturaWindows::bind);
    static QtExdSignaturaWindows exdSignaturaWindows;
    kit::bindUntilQuit(exdSignaturaWindows, ExdSignaturaWindows::bound, ExdSignaturaWindows::bind);
    static QtSkziWindows skziWindows;
    kit::bindUntilQuit(skziWindows, SkziWindows::bound, SkziWindows::bind);
}

} // namespace tq
