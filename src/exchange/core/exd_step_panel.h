// The parameter panel of a step kind: what each of a step's three parameter strings holds, slot
// by slot (the step editor shows one control per slot). The engine keeps the panels of its own
// step kinds; a module declares those of its step kinds in its ExdModule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tq {

enum class SlotKind {
    Text,     // an entry
    Password, // an entry shown masked
    Flag,     // a check box: "1" set, "0" clear; shown set when the text reads as a number not 0
    Device,   // a key carrier, chosen from the Verba-OW carrier list or typed
    SignKey,  // a signing key number, with its owner beside it
    CryptKey, // an encryption key number, with its owner beside it
    Printer,  // a printer, chosen from the printers installed or typed
    Function, // a function of the extension library, from its list
};

struct StepSlot {
    int param = 1;         // 1..3: szParam1, szParam2, szParam3
    std::size_t from1 = 1; // first column
    std::size_t width = 0; // columns; 0: up to the end of the string
    const char* caption = "";
    SlotKind kind = SlotKind::Text;
};

struct StepPanel {
    int32_t kind = 0;
    const char* caption = "";
    std::vector<StepSlot> fields;
};

} // namespace tq
