// The member list of a zip archive.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

struct qZipList {
    string<1> MARK;      // "*"
    cstring<255> NAME;   // member name (CP1251), without its path
    int32_t DATE = 0;    // runtime date
    int32_t TIME = 0;    // runtime time
    int32_t SIZE = 0;
    int32_t PSIZE = 0;   // packed size
    double RATIO = 0;    // packed / size * 100
    string<1> ENCR;      // "!" when the member is encrypted
    cstring<255> PATH;   // the member's stored path
};
TQ_RECORD(qZipList, TQ_FIELD(MARK), TQ_FIELD(NAME),
          TQ_FIELD(DATE).asKind(Kind::Date).picture("@d6."),
          TQ_FIELD(TIME).asKind(Kind::Time).picture("@t4"), TQ_FIELD(SIZE), TQ_FIELD(PSIZE),
          TQ_FIELD(RATIO).picture("@n7.2"), TQ_FIELD(ENCR), TQ_FIELD(PATH))

} // namespace tq
