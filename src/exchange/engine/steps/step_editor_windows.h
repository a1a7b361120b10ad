// StepEditorWindows: the step editor's window. The engine's windows library binds one
// (setupExchangeEngineWindows); unbound, the editor is not available.
#pragma once

#include <cstdint>

namespace tq {

class cEXD;

class StepEditorWindows {
public:
    virtual ~StepEditorWindows() = default;
    // Opens the steps of the form (0: the default-steps form) and returns when the window
    // closes: 0.
    virtual int stepEditor(cEXD& exd, int32_t formId) = 0;

    static StepEditorWindows* set(StepEditorWindows* w);
    static StepEditorWindows* get();
};

} // namespace tq
