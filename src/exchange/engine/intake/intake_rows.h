// The row lists a received-archive entry owns: the per-receipt rows of an account-message
// archive (PQFNS) and the member rows of a reserve-requirement message (PQFOR_LIST). The
// entry holds them as ExdList; letting the list go releases its rows and their blocks.
#pragma once

#include "exchange/core/exd_list.h"
#include "exchange/core/exd_receipt_groups.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>

namespace tq {

// One row of PQFNS: an archive line (LEVEL 1), a receipt line (2) or an error line (3).
struct tqFnsRow {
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
    cstring<64> SZORIGINMESS;
    cstring<255> SZORIGINFILE;
    cstring<255> SZTEMPFILE;
    ltext<256000> SZBUFF; // the receipt text in code page 1251
    cstring<64> SZFNTR;
    int32_t FLAG = 0; // 1 on a receipt line that may be filed
    cstring<1024> SZRESULT;
    cstring<64> SZOKUD;
    cstring<12> SZRNKO;
    int32_t ID_SENT = 0;
    int32_t FOK = 0;
    cstring<255> SZSIGNEDBY;
    int32_t FIK_ARJ = 0;
    ltext<256000> SZBUFFFILE;
    tqKvtAcc GKVTACC;
    int32_t FERROR = 0;
    cstring<255> SZSAVEPATH;
    ltext<256000> SZORIGINBUFF; // the receipt as received (account-query replies)
    int32_t LORIGINBUFFLEN = 0;
    int32_t LTYPEREC = 0;
    int32_t FXML311 = 0;
    int32_t LFILESIZE = 0, LFILEDATE = 0, LFILETIME = 0;
    cstring<31> SZDTMG;
    cstring<31> SZDTMO;
    // 0 when the receipt's signature was not accepted: such a line is shown, never filed.
    int32_t FSIGNOK = 0;

    void setStyles(int32_t s) { LSTYLE01 = LSTYLE02 = LSTYLE03 = LSTYLE04 = s; }
};
TQ_RECORD(tqFnsRow, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(STR1),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZDATE), TQ_FIELD(LSTYLE03), TQ_FIELD(SZSTR2),
          TQ_FIELD(LSTYLE04), TQ_FIELD(CODE), TQ_FIELD(SZFN), TQ_FIELD(SZORIGINMESS),
          TQ_FIELD(SZORIGINFILE), TQ_FIELD(SZTEMPFILE), TQ_LTEXT(SZBUFF), TQ_FIELD(SZFNTR),
          TQ_FIELD(FLAG), TQ_FIELD(SZRESULT), TQ_FIELD(SZOKUD), TQ_FIELD(SZRNKO), TQ_FIELD(ID_SENT),
          TQ_FIELD(FOK), TQ_FIELD(SZSIGNEDBY), TQ_FIELD(FIK_ARJ), TQ_FIELD(FERROR),
          TQ_FIELD(SZSAVEPATH), TQ_FIELD(LORIGINBUFFLEN), TQ_FIELD(LTYPEREC), TQ_FIELD(SZDTMG),
          TQ_FIELD(SZDTMO), TQ_FIELD(FSIGNOK))

// One row of PQFOR_LIST: the archive (LEVEL 1) or one of its files (LEVEL 2).
struct tqForRow {
    cstring<255> STR;
    int32_t LEVEL = 0;
    int32_t LSTYLE01 = 0;
    cstring<64> SZFN;
    int32_t LSTYLE02 = 0;
    cstring<255> SZFN_FULL;
    int32_t LSTYLE03 = 0;
    cstring<1024> SZRESULT;
    int32_t FLAG = 0;
    int32_t LTYPE = 0; // 1 the archive, 2 the report header, 0 another file
    int32_t LDATE = 0, LTIME = 0;
    cstring<31> SZDTMR;
    int32_t LDATEARJ = 0, LTIMEARJ = 0, LSIZEARJ = 0;
    cstring<255> SZSAVEPATH;
    std::string DATA; // the file's data, decrypted and without its signature when that held
    tqZagolovok GZAGOLOVOK;
    cstring<255> SZRESULTCRYPT;
    cstring<255> SZRESULTSIGN;
    // 1 when the file was decrypted and its signature is valid and trusted.
    int32_t FOK = 0;
};
TQ_RECORD(tqForRow, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(SZFN),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZFN_FULL), TQ_FIELD(LSTYLE03), TQ_FIELD(SZRESULT),
          TQ_FIELD(FLAG), TQ_FIELD(LTYPE), TQ_FIELD(LDATE), TQ_FIELD(LTIME), TQ_FIELD(SZDTMR),
          TQ_FIELD(LDATEARJ), TQ_FIELD(LTIMEARJ), TQ_FIELD(LSIZEARJ), TQ_FIELD(SZSAVEPATH),
          TQ_FIELD(GZAGOLOVOK), TQ_FIELD(SZRESULTCRYPT), TQ_FIELD(SZRESULTSIGN), TQ_FIELD(FOK))

// A row list an entry owns.
template <class T> class ExdRows : public ExdList {
public:
    Queue<T> q;
};
using ExdFnsRows = ExdRows<tqFnsRow>;
using ExdForRows = ExdRows<tqForRow>;

// The entry's list of that kind (null when it has none or one of another kind).
inline Queue<tqFnsRow>* fnsRows(const QAR& e) {
    auto* l = dynamic_cast<ExdFnsRows*>(e.PQFNS);
    return l ? &l->q : nullptr;
}
inline Queue<tqForRow>* forRows(const QAR& e) {
    auto* l = dynamic_cast<ExdForRows*>(e.PQFOR_LIST);
    return l ? &l->q : nullptr;
}

} // namespace tq
