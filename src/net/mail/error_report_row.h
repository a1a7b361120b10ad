// A row of the error window after a failed mail run (QERRORREPORT).
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

struct ErrorReportRow {
    int32_t LINE = 0;
    cstring<81> LINESTR;
    int32_t CODE = 0;
    cstring<255> CODESTR;
};
TQ_RECORD(ErrorReportRow, TQ_FIELD(LINE), TQ_FIELD(LINESTR), TQ_FIELD(CODE), TQ_FIELD(CODESTR))

} // namespace tq
