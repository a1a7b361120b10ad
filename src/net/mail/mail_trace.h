// A row of the mail window's trace: the text and its colours (Windows colour values).
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

struct MailTrace {
    cstring<255> STR;
    int32_t NFG = 0;
    int32_t NBG = 0xFFFFFF;
    int32_t SFG = 0;
    int32_t SBG = 0xFFFFFF;
};
TQ_RECORD(MailTrace, TQ_FIELD(STR), TQ_FIELD(NFG), TQ_FIELD(NBG), TQ_FIELD(SFG), TQ_FIELD(SBG))

} // namespace tq
