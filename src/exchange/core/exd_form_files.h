// The output files of the bank's reporting forms in a date range, as the reporting-form file
// list shows them and copies them into the report folders.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

struct tqFormFile {
    cstring<11> SZNUM; // form code
    cstring<121> SZNAME;
    int32_t LDATE = 0; // the file's date
    cstring<255> SZFN; // report file
    cstring<255> SZEXCELFN;
    cstring<255> SZTXTFN; // text file
    cstring<121> SZTXTNAME;
    cstring<255> SZTXTFN2;
    cstring<121> SZTXTNAME2;
    cstring<255> SZTXTFN3;
    cstring<121> SZTXTNAME3;
};
TQ_RECORD(tqFormFile, TQ_FIELD(SZNUM), TQ_FIELD(SZNAME), TQ_FIELD(LDATE), TQ_FIELD(SZFN),
          TQ_FIELD(SZEXCELFN), TQ_FIELD(SZTXTFN), TQ_FIELD(SZTXTNAME), TQ_FIELD(SZTXTFN2),
          TQ_FIELD(SZTXTNAME2), TQ_FIELD(SZTXTFN3), TQ_FIELD(SZTXTNAME3))

} // namespace tq
