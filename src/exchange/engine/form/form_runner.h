// Runs a form to its end without its window, on the platform's workers: every pause goes on
// as "Дальше" would, and every question is answered by the message port in force (a headless
// run answers with the defaults).
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/queue.h"

#include <cstdint>

namespace tq {

class cEXD;

class FormRunner {
public:
    // 0 when the run reached its end; 1 when a step failed or the run stopped where only the
    // window could go on; 2 when there is no such form. `trace` gets the run trace.
    static int mRunFormAuto(cEXD& exd, int32_t formId, int32_t date, Queue<tqRunMsg>* trace);
};

} // namespace tq
