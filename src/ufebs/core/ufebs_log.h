// The log record of the UFEBS object's trace and error lists.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

struct tqUfebsLog {
    int32_t DATE = 0;
    int32_t TIME = 0;
    int32_t ERROR = 0; // 0 information, anything else an error
    cstring<255> SZDESC;
};
TQ_RECORD(tqUfebsLog, TQ_FIELD(DATE).asKind(Kind::Date).picture("@d06."),
          TQ_FIELD(TIME).asKind(Kind::Time).picture("@t4"), TQ_FIELD(ERROR), TQ_FIELD(SZDESC))

} // namespace tq
