// The log record of the UFEBS object's trace and error lists.
#pragma once

#include "platform/compact_text.h"
#include "platform/fixed_text.h"
#include "platform/heap_text_field.h"
#include "platform/record.h"
#include "ufebs/core/log_text.h"

#include <cstdint>

namespace tq {

struct tqUfebsLog {
    int32_t DATE = 0;
    int32_t TIME = 0;
    int32_t ERROR = 0; // 0 information, anything else an error
    LogText SZDESC;    // a day may log a line per message: the room its text needs
};
TQ_RECORD(tqUfebsLog, TQ_FIELD(DATE).asKind(Kind::Date).picture("@d06."),
          TQ_FIELD(TIME).asKind(Kind::Time).picture("@t4"), TQ_FIELD(ERROR), TQ_HEAPTEXT(SZDESC))

} // namespace tq
