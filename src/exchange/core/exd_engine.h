// ExdEngine: the services of the exchange processing engine that the exchange core calls
// (the engine registers its implementation with the exchange object). Without one every
// service answers EXD_NOT_AVAILABLE.
#pragma once

#include "exchange/core/exd_object.h"

#include <cstdint>

namespace tq {

class ExdEngine : public ExdObject {
public:
    // Fills PQDEFSTEPS with the default steps of a new form (1 empties it first).
    virtual int mFill_qDefSteps(int32_t /*flag*/) { return EXD_NOT_AVAILABLE; }
    // Opens the processing window of the form and runs it; returns when the window closes.
    virtual int mFormRunWindow(int32_t /*formId*/) { return EXD_NOT_AVAILABLE; }
};

} // namespace tq
