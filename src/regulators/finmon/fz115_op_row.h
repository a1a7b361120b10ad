// A row of the operations browse as the window and the certificates read it.
#pragma once

#include "exchange/core/exd_receipt_queues.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq::modules::finmon {

// A row of the tree: a day (LLEVEL 1), a file (2) or a record of the file (3).
struct tqFz115OpRow {
    cstring<255> SZSTR;
    int32_t LLEVEL = 0, LSTYLE01 = 0;
    double NUMB_P = 0;
    int32_t DATE_P = 0, DATA = 0, DATE_S = 0;
    cstring<5> VO;
    cstring<33> DOP_V;
    cstring<6> PRIZ6001;
    // The texts are held on the heap: a month of records is millions of rows.
    ltext<256> DESCR_1, PRIM_1;
    int32_t CHECK_1_1 = 0;
    ltext<1024> SZPRINTSTR11;
    int32_t CHECK_1_3 = 0;
    ltext<1024> SZPRINTSTR13;
    ltext<128> SZFIO1, SZFIO2;
    cstring<31> SZDATE;
    ltext<256> SZFN; // file rows
    int32_t F2PRINT = 0;
};
TQ_RECORD(tqFz115OpRow, TQ_FIELD(SZSTR), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(NUMB_P),
          TQ_FIELD(DATE_P).asKind(Kind::Date), TQ_FIELD(DATA).asKind(Kind::Date),
          TQ_FIELD(DATE_S).asKind(Kind::Date), TQ_FIELD(VO), TQ_FIELD(DOP_V), TQ_FIELD(PRIZ6001),
          TQ_LTEXT(DESCR_1), TQ_LTEXT(PRIM_1), TQ_FIELD(CHECK_1_1), TQ_LTEXT(SZPRINTSTR11),
          TQ_FIELD(CHECK_1_3), TQ_LTEXT(SZPRINTSTR13), TQ_LTEXT(SZFIO1), TQ_LTEXT(SZFIO2),
          TQ_FIELD(SZDATE), TQ_LTEXT(SZFN), TQ_FIELD(F2PRINT))

} // namespace tq::modules::finmon
