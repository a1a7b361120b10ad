// The parameter panels of the step kinds: what each of a step's three parameter strings holds,
// slot by slot. A slot is a run of fixed columns (counted from 1) or the whole rest of the
// string; a flag slot holds one character. The step form shows one control per slot and puts
// back only the slots the operator changed, so a step that is opened and confirmed is stored
// byte for byte as it was.
#pragma once

#include "exchange/core/exd_step_panel.h"
#include "exchange/core/journal_records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cEXD;

// The panel of a step kind; null for a kind without one (edited through the common fields).
const StepPanel* stepPanel(int32_t kind);
// The same, or the panel a registered module of the exchange object declares for its kind.
const StepPanel* stepPanel(cEXD& exd, int32_t kind);

// The step's parameter `n` (1, 2; any other number is the third).
const cstring<255>& stepParamField(const ZN_EXDStep& s, int n);
cstring<255>& stepParamField(ZN_EXDStep& s, int n);

// The slot's text, without trailing blanks (a flag's one character as it stands).
std::string slotText(const ZN_EXDStep& s, const StepSlot& slot);
// Puts a value into the slot: cut or padded with blanks to the slot's width, the string padded
// with blanks up to the slot when shorter; trailing blanks past the string's former length are
// dropped. The other slots keep their bytes.
void putSlotText(ZN_EXDStep& s, const StepSlot& slot, std::string_view value);
// A flag slot shows set when its text reads as a number other than 0.
bool slotFlag(std::string_view text);

// The step the form stores: `base` (the step as stored, made ready by its panel) with each slot
// whose edited value differs from what the form showed (`shown`, tokens as their settings)
// replaced by the edited value. Values follow the panel's slots in order.
ZN_EXDStep applySlotEdits(const ZN_EXDStep& base, const ZN_EXDStep& shown, const StepPanel& panel,
                          const std::vector<std::string>& edited);

} // namespace tq
