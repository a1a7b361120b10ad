// A row of the error window after a failed mail run (QERRORREPORT).
#pragma once

#include "platform/fixed_text.h"

#include <cstdint>

namespace tq {

struct ErrorReportRow {
    int32_t LINE = 0;
    cstring<81> LINESTR;
    int32_t CODE = 0;
    cstring<255> CODESTR;
};

} // namespace tq
