// Small services of the exchange object: the journal export window's exports, the release of
// the transport-server facade and the start of the CryptoAPI workplace.
#include "exchange/core/exd.h"

#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_isvk.h"
#include "exchange/core/exd_journal_companion.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_windows.h"
#include "platform/ui_port.h"

namespace tq {

// The names must match the labels mTps2Txt_Export compares exactly, case included: the first eight
// are in its own table, the last two go to the mail handler.
const std::vector<std::string>& cEXD::mTps2Txt_Names() {
    static const std::vector<std::string> names{
        "EXDList", "EXDSteps", "EXDSent", "EXDSent_EI",    "EXDGF",
        "EXDKVT",  "EXD_AF",   "EXD_GR",  "EXD_eMailList", "EXD_eMailData"};
    return names;
}

int cEXD::mTps2TxtWindow() {
    if (mInit() != 0)
        return 0;
    // With no windows bound, or a window service that answers EXD_NOT_AVAILABLE, control falls
    // through to the notice; the caller gets 0 either way.
    if (ExdWindows* w = ExdWindows::bound())
        if (w->mTps2TxtWindow(*this) != EXD_NOT_AVAILABLE)
            return 0;
    mNotAvailable("TPS2TXT");
    return 0;
}

int cEXD::mRequest365Window(std::string_view /*folder*/, int32_t /*date*/) {
    mInit();
    return 0;
}

int cEXD::mViewIniFile() {
    mInit();
    if (ExdWindows* w = ExdWindows::bound())
        if (w->mViewIniFile(*this) != EXD_NOT_AVAILABLE)
            return 0;
    mNotAvailable("Просмотр");
    return 0;
}

// Returns the exporter's own code, so unlike the window calls a caller can tell a failed export
// from a done one.
int cEXD::mTps2Txt_Export(std::string_view name) {
    mInit();
    static const std::pair<const char*, int> files[] = {
        {"EXDList", jfList}, {"EXDSteps", jfSteps}, {"EXDSent", jfSent}, {"EXDSent_EI", jfSentEI},
        {"EXDGF", jfGF},     {"EXDKVT", jfKVT},     {"EXD_AF", jfAF},    {"EXD_GR", jfGR}};
    for (const auto& [label, file] : files)
        if (name == label) {
            auto* io = service<ExdIoService>();
            int rc = io ? io->mExportFile2Txt(file) : EXD_NOT_AVAILABLE;
            if (rc == EXD_NOT_AVAILABLE)
                mNotAvailable(name);
            return rc;
        }
    // The e-mail queue's two files are the mail handler's to export.
    auto* c = modules().handler<ExdJournalCompanion>();
    int rc = c ? c->mExportFile2Txt(name) : EXD_NOT_AVAILABLE;
    if (rc == EXD_NOT_AVAILABLE)
        mNotAvailable(name);
    return rc;
}

// The facade is shut down before it is deleted, and the pointer is cleared so that mGetISVK can
// build a new one.
int cEXD::mKill_ISVK() {
    if (!PCISVK)
        return 0;
    PCISVK->mKill();
    delete PCISVK;
    PCISVK = nullptr;
    return 0;
}

void cEXD::registerIsvk(std::function<std::unique_ptr<ExdIsvk>(std::string_view)> make) {
    makeIsvk_ = std::move(make);
}

// Built on first use and kept until mKill_ISVK; null while no maker is registered or when the
// maker returns nothing.
ExdIsvk* cEXD::mGetISVK() {
    if (PCISVK || !makeIsvk_)
        return PCISVK;
    // Ownership passes from the unique_ptr to the raw PCISVK, which mKill_ISVK deletes.
    PCISVK = makeIsvk_(INIFILE.view()).release();
    if (PCISVK) {
        // The back pointer is set before mInit, so the facade can reach the exchange object while
        // it starts. The result of mInit is ignored: the facade is returned even if it fails.
        PCISVK->PCEXD = this;
        (void)PCISVK->mInit();
    }
    return PCISVK;
}

int cEXD::mRunCryptoWorkplace() {
    if (mInit() != 0)
        return 0;
    if (PCCRYPTO->mRunCryptoWorkplace() == EXD_NOT_AVAILABLE)
        mNotAvailable("Криптография");
    return 0;
}

} // namespace tq
