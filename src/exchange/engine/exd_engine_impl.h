// cExdEngine: the processing engine's services as the exchange core calls them. The program
// registers the engine with the exchange object (registerExchangeEngine); the core never
// includes the engine.
#pragma once

#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_receipt_lists.h"

#include <memory>

namespace tq {

class cEXD;
class cExdIntake;

class cExdEngine : public ExdEngine {
public:
    // Fills PQDEFSTEPS with the default steps of a new form: with a flag other than 0 the
    // queue is emptied first; a queue that holds rows is left as it is. Returns 0.
    int mFill_qDefSteps(int32_t flag) override;
    // Through the form windows the program bound (setupExchangeEngineWindows).
    int mFormRunWindow(int32_t formId) override;
    // The key kinds of the key selection (cExdKeys) for callers in the exchange core.
    int mSetSign(int32_t kind, std::string& key, std::string& alias) override;
    int mSetCrypt_Short(int32_t kind, std::string& own, std::string& recipient,
                        std::string& errorText) override;

    // ---- The step editor and the viewers the main window opens --------------------------
    // The step editor of the form, through the bound window.
    int mStepEditor(const ZN_EXDList& form, int32_t mode) override;
    // The file shown as an ARJ archive (nothing is shown for a file that lists no member); a
    // member viewed there is shown as XML in the tag window.
    int mViewArjFile(std::string_view path) override;

    // ---- Key tools, through the bound windows ------------------------------------------------
    int mTestSign(int32_t signKind, int32_t cryptKind) override;
    int mTestSignWindow(std::string_view folder, std::string_view key) override;
    int mTestCryptWindow(std::string_view folder) override;
    int mDecryptFileWindow(int32_t kind) override;
    int mSignKeyDirsWindow(std::string_view dirs, std::string_view keyFolder) override;
    int mGenKeysWindow() override;
    int mViewTextWindow(std::string_view error, std::string_view text, std::string_view line1,
                        std::string_view line2) override;

    // ---- Receipt intake ----------------------------------------------------------------------
    ~cExdEngine() override;
    int mScanInFolders(ExdReceiptLists& lists) override;
    int mSearchKVTFiles(ExdReceiptLists& lists) override;
    // The intake of this engine (made on first use).
    cExdIntake& intake();
    // The intake of the engine the exchange object runs; null when it runs no engine of this
    // kind.
    static cExdIntake* intakeOf(cEXD& exd);

    // ---- After the search: mover, run over receipts, receipt print, run log -----------------
    int mMove_qAr_qKVT_Main(ExdReceiptLists& lists) override;
    int mRunOverKVT_ThenMail(ExdReceiptLists& lists) override;
    int mPrintKVTByID(int32_t idSent, int32_t subType, int32_t fromFiles, int32_t mode) override;
    int mUnloadSlotKeys() override;
    int mViewKVTBuffer(int32_t formId) override;
    int mReportKVT(ExdReceiptLists& lists, std::size_t pos) override;

private:
    std::unique_ptr<cExdIntake> intake_;
};

// ViewArjFile: the member list window of an ARJ file, whose member viewer ("Просмотр") shows
// the member as XML in the tag window. 0.
int mViewArjFileXml(cEXD* exd, std::string_view path);

// Has the exchange object make the engine in its initialisation; also registers the window
// of form type 25 ("Файл из списка").
void registerExchangeEngine(cEXD& exd);

} // namespace tq
