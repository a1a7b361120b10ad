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

    // ---- Receipt intake ----------------------------------------------------------------------
    ~cExdEngine() override;
    int mScanInFolders(ExdReceiptLists& lists) override;
    int mSearchKVTFiles(ExdReceiptLists& lists) override;
    // The intake of this engine (made on first use).
    cExdIntake& intake();

    // ---- After the search: mover, run over receipts, receipt print, run log -----------------
    int mMove_qAr_qKVT_Main(ExdReceiptLists& lists) override;
    int mRunOverKVT_ThenMail(ExdReceiptLists& lists) override;
    int mPrintKVTByID(int32_t idSent, int32_t subType, int32_t fromFiles, int32_t mode) override;
    int mViewKVTBuffer(int32_t formId) override;
    int mReportKVT(ExdReceiptLists& lists, std::size_t pos) override;

private:
    std::unique_ptr<cExdIntake> intake_;
};

// Has the exchange object make the engine in its initialisation.
void registerExchangeEngine(cEXD& exd);

} // namespace tq
