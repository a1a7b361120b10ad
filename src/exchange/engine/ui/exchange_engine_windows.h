// The windows of the exchange processing engine, bound to the headless engine by
// setupExchangeEngineWindows(), the one entry point the program calls, once, at start-up.
//
// mFormRunWindow is the plain entry the exchange main window's "Запуск" reaches (through the
// core's ExdEngine::mFormRunWindow once the engine is registered): it opens a form's
// processing window and returns when the window closes.
#pragma once

#include <cstdint>

namespace tq {

class cEXD;

void setupExchangeEngineWindows();

// Opens the processing window of the form and runs it: the window's result (0 closed or the
// form not found, -3 the form is inactive, EXD_NOT_AVAILABLE a regulator's form type whose
// window is not there). Call it on the GUI thread.
int mFormRunWindow(cEXD& exd, int32_t formId);

} // namespace tq
