// ExdEngine: the services of the exchange processing engine that the exchange core calls
// (the engine registers its implementation with the exchange object). Without one every
// service answers EXD_NOT_AVAILABLE.
#pragma once

#include "exchange/core/exd_object.h"

#include <cstdint>
#include <string>

namespace tq {

class ExdEngine : public ExdObject {
public:
    // Fills PQDEFSTEPS with the default steps of a new form (1 empties it first).
    virtual int mFill_qDefSteps(int32_t /*flag*/) { return EXD_NOT_AVAILABLE; }
    // Opens the processing window of the form and runs it; returns when the window closes.
    virtual int mFormRunWindow(int32_t /*formId*/) { return EXD_NOT_AVAILABLE; }
    // Loads the signing key of a key kind (eSignCB 1, eSignFNS 4, eSignFTS 6, eSignFSFM 7,
    // eSignVBK 9): 1 with the key's number and alias, 0 when no key could be loaded.
    virtual int mSetSign(int32_t /*kind*/, std::string& /*key*/, std::string& /*alias*/) {
        return 0;
    }
    // Prints the receipts of a sent record (kind 0 of the form's own receipts); fromFiles
    // reads the texts from the archive; withWindow asks the print options first.
    virtual int mPrintKVTByID(int32_t /*idSent*/, int32_t /*kind*/, int32_t /*fromFiles*/,
                              int32_t /*withWindow*/) {
        return EXD_NOT_AVAILABLE;
    }
};

} // namespace tq
