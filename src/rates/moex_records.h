// The exchange-rate download's records: a trade of the statistics service's CSV and a line of the
// window's event list.
#pragma once

#include "platform/decimal.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

// One trade, the columns of the service's CSV in their order, then the trade number as a whole
// number by which the lists are sorted.
struct gMOEXTrade {
    cstring<31> TRADENO;
    cstring<31> TRADETIME;
    cstring<31> BOARDID;
    cstring<31> SECID;
    cstring<31> PRICE;
    cstring<31> QUANTITY;
    cstring<31> VALUE;
    cstring<31> PERIOD;
    cstring<31> TRADETIME_GRP;
    cstring<31> SYSTIME;
    cstring<31> BUYSELL;
    cstring<31> DECIMALS;
    decimal<18, 0> DTRADENO;
};
TQ_RECORD(gMOEXTrade, TQ_FIELD(TRADENO), TQ_FIELD(TRADETIME), TQ_FIELD(BOARDID), TQ_FIELD(SECID),
          TQ_FIELD(PRICE), TQ_FIELD(QUANTITY), TQ_FIELD(VALUE), TQ_FIELD(PERIOD),
          TQ_FIELD(TRADETIME_GRP), TQ_FIELD(SYSTIME), TQ_FIELD(BUYSELL), TQ_FIELD(DECIMALS),
          TQ_FIELD(DTRADENO))

// A line of the event list.
struct gMOEXEvent {
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    cstring<255> SZSTR;
};
TQ_RECORD(gMOEXEvent, TQ_FIELD(LDATE), TQ_FIELD(LTIME), TQ_FIELD(SZSTR))

// What the settings tab edits: section "MOEX" of the settings file.
struct gMOEXSettings {
    int32_t TIMERMIN = 3;
    cstring<255> PATHROOT;
    cstring<255> URLUSD;
    cstring<6> USDFROM;
    cstring<6> USDTO;
    cstring<255> URLEUR;
    cstring<6> EURFROM;
    cstring<6> EURTO;
    cstring<64> LOGIN;
    cstring<54> PASS;
    cstring<255> FILEOUT;
};
TQ_RECORD(gMOEXSettings, TQ_FIELD(TIMERMIN), TQ_FIELD(PATHROOT), TQ_FIELD(URLUSD),
          TQ_FIELD(USDFROM), TQ_FIELD(USDTO), TQ_FIELD(URLEUR), TQ_FIELD(EURFROM),
          TQ_FIELD(EURTO), TQ_FIELD(LOGIN), TQ_FIELD(PASS), TQ_FIELD(FILEOUT))

} // namespace tq
