// tqFiles: the file-list queue that folder listings fill.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

struct tqFiles {
    string<256> NAME;        // long name, without the folder
    string<13> SHORTNAME;    // 8.3 name
    int32_t DATE = 0;        // last write, day number
    int32_t TIME = 0;        // last write, runtime time
    int32_t SIZE = 0;
    uint8_t ATTRIB = 0;      // attribute bits (16 = folder)
    int32_t RECS = 0;        // free for the caller (record counts)
    cstring<255> SZFULLNAME; // the folder as given followed by NAME
    int32_t FLAG = 0;        // the caller's tag
    cstring<255> SZDESC;     // free for the caller
};
TQ_RECORD(tqFiles, TQ_FIELD(NAME), TQ_FIELD(SHORTNAME), TQ_FIELD(DATE), TQ_FIELD(TIME),
          TQ_FIELD(SIZE), TQ_FIELD(ATTRIB), TQ_FIELD(RECS), TQ_FIELD(SZFULLNAME), TQ_FIELD(FLAG),
          TQ_FIELD(SZDESC))

} // namespace tq
