// StepEditorWindows: the step editor's window. The engine's windows library binds one
// (setupExchangeEngineWindows); unbound, the editor is not available.
#pragma once

#include "platform/bound_windows.h"

#include <cstdint>

namespace tq {

class cEXD;

class StepEditorWindows : public BoundWindows<StepEditorWindows> {
public:
    virtual ~StepEditorWindows() = default;
    // Opens the steps of the form (0: the default-steps form) and returns when the window
    // closes: 0.
    virtual int stepEditor(cEXD& exd, int32_t formId) = 0;
};

} // namespace tq
