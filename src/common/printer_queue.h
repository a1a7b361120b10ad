// tqPrinters: the printer list that tcIO.mGetPrinters fills, laid out as the system's
// printer information. Only the name, the description and the comment are filled.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

struct tqPrinters {
    cstring<255> PPRINTERNAME; // the printer's (queue's) name
    cstring<255> PPORTNAME;
    cstring<255> PSERVERNAME; // its description
    cstring<255> PSHARENAME;
    cstring<255> PDRIVERNAME;
    cstring<255> PCOMMENT; // its comment
    cstring<255> PLOCATION;
    int32_t PDEVMODE = 0;
    cstring<81> PSEPFILE;
    cstring<81> PPRINTPROCESSOR;
    cstring<81> PDATATYPE;
    cstring<81> PPARAMETERS;
    int32_t PSECURITYDESCRIPTOR = 0;
    int32_t ATTRIBUTES = 0;
    int32_t PRIORITY = 0;
    int32_t DEFAULTPRIORITY = 0;
    int32_t STARTTIME = 0;
    int32_t UNTILTIME = 0;
    int32_t STATUS = 0;
    int32_t CJOBS = 0;
    int32_t AVERAGEPPM = 0;
};
TQ_RECORD(tqPrinters, TQ_FIELD(PPRINTERNAME), TQ_FIELD(PPORTNAME), TQ_FIELD(PSERVERNAME),
          TQ_FIELD(PSHARENAME), TQ_FIELD(PDRIVERNAME), TQ_FIELD(PCOMMENT), TQ_FIELD(PLOCATION),
          TQ_FIELD(PDEVMODE), TQ_FIELD(PSEPFILE), TQ_FIELD(PPRINTPROCESSOR), TQ_FIELD(PDATATYPE),
          TQ_FIELD(PPARAMETERS), TQ_FIELD(PSECURITYDESCRIPTOR), TQ_FIELD(ATTRIBUTES),
          TQ_FIELD(PRIORITY), TQ_FIELD(DEFAULTPRIORITY), TQ_FIELD(STARTTIME), TQ_FIELD(UNTILTIME),
          TQ_FIELD(STATUS), TQ_FIELD(CJOBS), TQ_FIELD(AVERAGEPPM))

} // namespace tq
