// The lists of one run over receipts besides the transfer list: the group files to print,
// the receipts already offered to a monthly zip and the Bank of Russia report receipts the
// report script is told of.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

struct tqGFPrint {
    int32_t ID = 0;
    int32_t ID_TYPE = 0;
    int32_t FHANDLE_EXT = 0;
    int32_t FHANDLE_PRINT = 0;
    cstring<128> SZTITLE;
    cstring<128> SZPRINTER;
    int32_t LCOPY = 0;
    int32_t LPREVIEW = 0;
};
TQ_RECORD(tqGFPrint, TQ_FIELD(ID), TQ_FIELD(ID_TYPE), TQ_FIELD(FHANDLE_EXT),
          TQ_FIELD(FHANDLE_PRINT), TQ_FIELD(SZTITLE), TQ_FIELD(SZPRINTER), TQ_FIELD(LCOPY),
          TQ_FIELD(LPREVIEW))

struct tqZippedKvt {
    cstring<64> SZFNTR;
    cstring<128> SZKVT;
};
TQ_RECORD(tqZippedKvt, TQ_FIELD(SZFNTR), TQ_FIELD(SZKVT))

struct tqReportCB {
    int32_t LTYPE = 0;
    int32_t LDATE = 0;
    cstring<31> SZOKUD;
    cstring<31> SZRESULT;
    cstring<255> SZKVT1;
    cstring<255> SZKVT2;
};
TQ_RECORD(tqReportCB, TQ_FIELD(LTYPE), TQ_FIELD(LDATE).asKind(Kind::Date), TQ_FIELD(SZOKUD),
          TQ_FIELD(SZRESULT), TQ_FIELD(SZKVT1), TQ_FIELD(SZKVT2))

} // namespace tq
