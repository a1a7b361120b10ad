// The kind of a financial-monitoring (115-FZ) file by the letter its name carries at the kind's
// place: 1 a message, 2 a receipt, 3 a request, 4 a key file; 0 any other letter.
#pragma once

#include "platform/codepage.h"

#include <cstdint>

namespace tq {

inline int32_t fsfmFileKindOfLetter(char letter) {
    switch (cp1251Lower(static_cast<unsigned char>(letter))) {
    case '0':
    case '1':
    case '5':
        return 1;
    case 'a':
    case 'b':
        return 2;
    case 'd':
    case 'f':
        return 3;
    case 'k':
    case 'm':
        return 4;
    default:
        return 0;
    }
}

} // namespace tq
