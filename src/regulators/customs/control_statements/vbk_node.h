// A node of a control-statement archive entry's sub-queue (PQFNS): level 1 names the archive
// whose files follow, level 2 is a file or a sent report, level 3 a department receipt under
// the level-2 node before it.
#pragma once

#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq::modules::customs {

struct tqVbkNode {
    cstring<255> STR;
    int32_t LEVEL = 0;
    int32_t LSTYLE01 = 0;
    cstring<255> STR1;
    int32_t LSTYLE02 = 0;
    cstring<31> SZDATE;
    int32_t LSTYLE03 = 0;
    cstring<255> SZSTR2;
    int32_t LSTYLE04 = 0;
    int32_t CODE = 0;
    cstring<64> SZFN;
    ltext<256000> SZBUFF;     // made readable
    ltext<256000> SZBUFFFILE; // as received
    cstring<64> SZFNTR;
    int32_t FLAG = 0;
    ltext<1024> SZRESULT;
    cstring<64> SZOKUD;
    cstring<12> SZRNKO;
    int32_t ID_SENT = 0, FOK = 0;
    cstring<255> SZSIGNEDBY;
    int32_t FIK_ARJ = 0;
    ltext<256001> SZORIGINBUFF;
    int32_t LORIGINBUFFLEN = 0;
    int32_t LFILESIZE = 0, LFILEDATE = 0, LFILETIME = 0;
    cstring<31> SZDTMG, SZDTMO;
    // The content: an answer file, or (level 2 of a receipt archive) the nested archive. Held
    // whole; the intake never loads more than its incoming-file cap.
    ltext<ExdIntakeService::kMaxIncomingFile + 1> PSTR;
};
TQ_RECORD(tqVbkNode, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(STR1),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZDATE), TQ_FIELD(LSTYLE03), TQ_FIELD(SZSTR2),
          TQ_FIELD(LSTYLE04), TQ_FIELD(CODE), TQ_FIELD(SZFN), TQ_LTEXT(SZBUFF),
          TQ_LTEXT(SZBUFFFILE), TQ_FIELD(SZFNTR), TQ_FIELD(FLAG), TQ_LTEXT(SZRESULT),
          TQ_FIELD(SZOKUD), TQ_FIELD(SZRNKO), TQ_FIELD(ID_SENT), TQ_FIELD(FOK),
          TQ_FIELD(SZSIGNEDBY), TQ_FIELD(FIK_ARJ), TQ_LTEXT(SZORIGINBUFF), TQ_FIELD(LORIGINBUFFLEN),
          TQ_FIELD(LFILESIZE), TQ_FIELD(LFILEDATE).asKind(Kind::Date),
          TQ_FIELD(LFILETIME).asKind(Kind::Time), TQ_FIELD(SZDTMG), TQ_FIELD(SZDTMO),
          TQ_LTEXT(PSTR))

inline Queue<tqVbkNode>* vbkNodes(const QAR& e) {
    return rowsOf<tqVbkNode>(e.PQFNS);
}

} // namespace tq::modules::customs
