// The frame's view of an information message around its window: the default file name of
// modes 1 and 3, the title, the source file, the protection-code line of the send mode, and
// the fall-back to the generic view while no window is bound.
#pragma once

#include "ufebs/info/cash_windows.h"

#include <string_view>

namespace tq {

class cUFEBC;
struct EdType;
struct gFilePos;
struct gSigValue;
struct gEDRef;

// A model with the frame's parts filled: title "<type> <description>", the file, the
// protection code (and, in mode 2 of a type that is sent, its test and status line).
InfoViewModel infoViewModel(cUFEBC& u, const EdType& t, void* rec, int mode, gFilePos& file,
                            const gSigValue* sig, bool canSend);
// Works out the default file name (modes 1 and 3, when none is set); mode 3 gives 1 at once.
// Otherwise opens the window of the model (or the generic view when none is bound).
int infoShow(cUFEBC& u, const EdType& t, void* rec, gFilePos& file, InfoViewModel& m);
// The reference button of a group: opens the message through mViewED_ByRef when its EDNo is
// not 0.
void infoViewRef(cUFEBC& u, const gEDRef& r);

} // namespace tq
