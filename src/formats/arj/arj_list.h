// The records of ARJ archives in memory: the member list a listing fills, and the one-member
// input queue the writer builds for itself.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

// One header of an ARJ archive: LEVEL 1 the archive itself, LEVEL 2 a member.
struct qArjList {
    cstring<255> SZFN;            // archive or member name (ANSI), at most 254 characters
    int32_t LEVEL = 0;            // 1 archive, 2 member
    int32_t METHOD = 0;           // packing method of a member
    uint32_t ORIGINAL_SIZE = 0;   // member: its size; archive: sum over the listed members
    uint32_t COMPRESSED_SIZE = 0; // member: packed size; archive: sum
    double RATIO = 0;             // packed / original (a fraction)
    int32_t FILE_TYPE = 0;
    int32_t DDATE = 0;            // runtime date of the header's date-time
    int32_t TTIME = 0;            // runtime time of the same
    cstring<15> SZCRC;            // stored CRC-32, eight hexadecimal digits
    int32_t LSTYLE10 = 0;         // CRC column style: 1 normal, 2 stored data fails its CRC
    uint32_t LDATAOFFSET = 0;     // member: offset of its packed data in the archive buffer
    cstring<255> SZDESC;          // comment
    uint32_t LCRC = 0;            // stored CRC-32 of the member's original data
};
TQ_RECORD(qArjList, TQ_FIELD(SZFN), TQ_FIELD(LEVEL), TQ_FIELD(METHOD), TQ_FIELD(ORIGINAL_SIZE),
          TQ_FIELD(COMPRESSED_SIZE), TQ_FIELD(RATIO), TQ_FIELD(FILE_TYPE),
          TQ_FIELD(DDATE).asKind(Kind::Date).picture("@d6"),
          TQ_FIELD(TTIME).asKind(Kind::Time).picture("@t4"), TQ_FIELD(SZCRC),
          TQ_FIELD(LSTYLE10), TQ_FIELD(LDATAOFFSET), TQ_FIELD(SZDESC), TQ_FIELD(LCRC))

// One member handed to the writer.
struct qArjIn {
    cstring<128> SZFN;         // member name as stored
    const char* PTR = nullptr; // its data
    int32_t SIZE = 0;          // its length
    int32_t FDATE = 0;         // runtime date
    int32_t FTIME = 0;         // runtime time
    cstring<2> M;              // written only when not empty
};
TQ_RECORD(qArjIn, TQ_FIELD(SZFN), TQ_FIELD(PTR), TQ_FIELD(SIZE),
          TQ_FIELD(FDATE).asKind(Kind::Date), TQ_FIELD(FTIME).asKind(Kind::Time), TQ_FIELD(M))

} // namespace tq
