// One entry of a DER tree as the tree lists show it, and one row of an OID name table.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

struct QDER {
    cstring<255> STR;   // element name
    int32_t LICON = 0;  // 1 folder, 2 leaf
    int32_t LLEVEL = 0; // 1 is the outermost
    int32_t LSTYLE01 = 0;
    int32_t LPOS = 0; // position of the identifier octet
    int32_t LSTYLE02 = 0;
    int32_t LSIZE = 0; // length of the contents
    int32_t LSTYLE03 = 0;
    cstring<512> SZDATA; // the value as text
    int32_t LSTYLE04 = 0;
    cstring<64> SZOID; // dotted identifier of an OBJECT IDENTIFIER
};
TQ_RECORD(QDER, TQ_FIELD(STR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01),
          TQ_FIELD(LPOS), TQ_FIELD(LSTYLE02), TQ_FIELD(LSIZE), TQ_FIELD(LSTYLE03), TQ_FIELD(SZDATA),
          TQ_FIELD(LSTYLE04), TQ_FIELD(SZOID))

struct QOID {
    cstring<64> SZOID;
    cstring<255> SZNAME;
    cstring<255> SZCODE;
};
TQ_RECORD(QOID, TQ_FIELD(SZOID), TQ_FIELD(SZNAME), TQ_FIELD(SZCODE))

} // namespace tq
