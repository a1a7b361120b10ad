// The first step every library binding takes: its library name (the binding's default when
// the owner set none) loaded through the platform's name table, with the operator told when
// it cannot be had.
#pragma once

#include "platform/dyn.h"
#include "platform/fixed_text.h"

namespace tq {

// Sets `name` to `defaultName` when empty and loads it; nullptr (after the "Dll not loaded"
// message) when the library cannot be loaded.
dyn::Handle openBindingLibrary(cstring<255>& name, const char* defaultName);

} // namespace tq
