// The move of control-statement archive entries into receipt entries and the filing of those
// receipts: the request stream (form type 31: the office's notice first, the department's answer
// second) and the statement stream (form type 25, form "DIVBK": the office's notice first, the
// department's receipt second). A notice and an answer about one sent report meet in one receipt
// entry keyed by (ID_SENT, LTYPE, LSUBTYPE); a receipt bound to no sent report keeps a line of
// its own and is never filed.
#pragma once

#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/queue.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

// The date and time of the nested archive a statement receipt came in, by its member name: the
// move notes them, the filing gives them to the archive's copy.
using VbkMemberTimes = std::map<std::string, std::pair<int32_t, int32_t>>;

// Every archive entry of form type 31 into receipt entries; 0.
int mUKVBKMove_qAr_qKVT(cEXD& exd, Queue<QAR>& qAr, Queue<QKVT>& qKVT);
// One statement-stream archive entry: number 1 its notice, 2 its receipts; 0.
int mMove_qAr_qKVT_DIVBK(cEXD& exd, const QAR& a, Queue<QKVT>& qKVT, int32_t number,
                         VbkMemberTimes& times);

// Files every receipt entry of form type 31; the received archives go to the transfer list. 0.
int mRunOver_UKVBK(cEXD& exd, Queue<QKVT>& qKVT, Queue<tqKvtTransfer>& transfers, int32_t print);
// Files the statement receipt entry at `pos`: -1 when its description is not "DIVBK", else 0.
// Its received archives are moved into the save folder at once.
int mRunOver_Curr_qKVT_FromList(cEXD& exd, Queue<QKVT>& qKVT, std::size_t pos, int32_t print,
                                const VbkMemberTimes& times);

// The display styles of a statement receipt entry by its two flags.
void vbkStatementStyles(QKVT& e);

} // namespace tq::modules::customs
