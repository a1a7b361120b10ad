// One error of a mail run (the queue qSMTPError).
#pragma once

#include "platform/fixed_text.h"

#include <cstdint>

namespace tq {

struct SmtpError {
    int32_t PTR = 0;  // number of the step in qSMTP
    int32_t CODE = 0; // Windows Sockets code, SMTP reply code, 0 or a negative code
    cstring<255> STR;
};

} // namespace tq
