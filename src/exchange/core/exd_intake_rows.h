// The rows of the lists a received item holds (qAr's PQFNS, PQFOR_LIST, PQFNS_365P_IN,
// PQFTS_GTD_IN and PQARJLISTOFFILE): the handler that reads an archive fills one of these
// lists, intake's movers and savers read it. Each list is an ExdRowList of its row type, so
// letting the item go releases the rows with their texts.
#pragma once

#include "exchange/core/exd_list.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/compact_text.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>

namespace tq {

template <class Row> class ExdRowList : public ExdList {
public:
    Queue<Row> rows;
    const RecordDesc* desc() const override { return &descriptor<Row>(); }
    std::size_t records() const override { return rows.records(); }
    const void* record(std::size_t pos) const override { return rows.get(pos); }
};

// The rows of an item's list when it is a list of that row type, else null.
template <class Row> Queue<Row>* rowsOf(ExdList* list) {
    auto* l = dynamic_cast<ExdRowList<Row>*>(list);
    return l ? &l->rows : nullptr;
}
// The item's list of that row type, made when it has none.
template <class Row> Queue<Row>& makeRows(ExdList*& list) {
    if (!rowsOf<Row>(list)) {
        delete list;
        list = new ExdRowList<Row>();
    }
    return *rowsOf<Row>(list);
}

// A row of a receipt list shown in one style: its four style fields (LSTYLE01-LSTYLE04) set
// to `style`.
template <class Row> void setRowStyles(Row& r, int32_t style) {
    r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = style;
}

// A row of an account-message archive's receipt list (PQFNS).
struct tqFnsRow {
    cstring<255> STR;     // line text; for a receipt the receipt file's name
    int32_t LEVEL = 0;    // 1 archive line, 2 receipt line, 3 error line
    int32_t LSTYLE01 = 0; // receipt status: 1 or 2 accepted, 3 rejected
    cstring<255> STR1;
    int32_t LSTYLE02 = 0;
    cstring<31> SZDATE; // receipt moment
    int32_t LSTYLE03 = 0;
    cstring<255> SZSTR2;
    int32_t LSTYLE04 = 0;
    int32_t CODE = 0;
    cstring<64> SZFN;          // receipt file name
    cstring<64> SZORIGINMESS;  // the bank's message the receipt answers
    cstring<255> SZORIGINFILE; // dated folder of that message
    cstring<255> SZTEMPFILE;   // where the receipt was unpacked
    ltext<256000> SZBUFF;      // receipt text (code page 1251)
    cstring<64> SZFNTR;        // transport file
    int32_t FLAG = 0;          // 1: a row to move
    ltext<1024> SZRESULT;
    cstring<64> SZOKUD;
    cstring<12> SZRNKO;
    int32_t ID_SENT = 0, FOK = 0;
    cstring<255> SZSIGNEDBY;
    int32_t FIK_ARJ = 0; // 1 when SZBUFF is filled
    ltext<256001> SZORIGINBUFF;
    int32_t LORIGINBUFFLEN = 0;
};
TQ_RECORD(tqFnsRow, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(STR1),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZDATE), TQ_FIELD(LSTYLE03), TQ_FIELD(SZSTR2),
          TQ_FIELD(LSTYLE04), TQ_FIELD(CODE), TQ_FIELD(SZFN), TQ_FIELD(SZORIGINMESS),
          TQ_FIELD(SZORIGINFILE), TQ_FIELD(SZTEMPFILE), TQ_LTEXT(SZBUFF), TQ_FIELD(SZFNTR),
          TQ_FIELD(FLAG), TQ_LTEXT(SZRESULT), TQ_FIELD(SZOKUD), TQ_FIELD(SZRNKO), TQ_FIELD(ID_SENT),
          TQ_FIELD(FOK), TQ_FIELD(SZSIGNEDBY), TQ_FIELD(FIK_ARJ), TQ_LTEXT(SZORIGINBUFF),
          TQ_FIELD(LORIGINBUFFLEN))

// A row of a reserve-requirement archive's file list (PQFOR_LIST).
struct tqForRow {
    cstring<255> STR;
    int32_t LEVEL = 0; // 1 the archive, 2 a file (the sign marks special rows)
    int32_t LSTYLE01 = 0;
    cstring<64> SZFN;
    int32_t LSTYLE02 = 0;
    cstring<255> SZFN_FULL;
    int32_t LSTYLE03 = 0;
    ltext<1024> SZRESULT;
    int32_t FLAG = 0;
    int32_t LTYPE = 0; // 1 the archive, 2 the report header, 0 another file
    int32_t LDATE = 0, LTIME = 0;
    cstring<31> SZDTMR;
    int32_t LDATEARJ = 0, LTIMEARJ = 0, LSIZEARJ = 0;
    std::string data; // the file's contents in memory (PTR and SIZE)
};
// The file's contents (data) are the list's own and stay out of the layout.
TQ_RECORD(tqForRow, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(SZFN),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZFN_FULL), TQ_FIELD(LSTYLE03), TQ_LTEXT(SZRESULT),
          TQ_FIELD(FLAG), TQ_FIELD(LTYPE), TQ_FIELD(LDATE).asKind(Kind::Date),
          TQ_FIELD(LTIME).asKind(Kind::Time), TQ_FIELD(SZDTMR), TQ_FIELD(LDATEARJ),
          TQ_FIELD(LTIMEARJ), TQ_FIELD(LSIZEARJ))

// A customs declaration message of a GTD archive (PQFTS_GTD_IN).
struct tqFtsGtdRow {
    ctext<255> STR;
    int32_t LEVEL = 0; // 1 and -1: headings
    int32_t LSTYLE01 = 0;
    cstring<12> SZRNKO;
    int32_t LSTYLE02 = 0;
    cstring<31> SZDATE;
    int32_t LSTYLE03 = 0;
    ltext<128> SZOKUD;
    int32_t LSTYLE04 = 0;
    int32_t SIZE = 0, DDATE = 0, TTIME = 0;
    ctext<128> SZFN;
    ctext<128> SZSIGN;
    ltext<96000> SZBUFF;
    int32_t ID_SENT = 0;
    ltext<1024> SZRESULT;
    int32_t LSTATUS = 0; // 1 accepted, 2 errors
    int32_t LDATE = 0, LTIME = 0;
};
TQ_RECORD(tqFtsGtdRow, TQ_LTEXT(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(SZRNKO),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZDATE), TQ_FIELD(LSTYLE03), TQ_LTEXT(SZOKUD),
          TQ_FIELD(LSTYLE04), TQ_FIELD(SIZE), TQ_FIELD(DDATE).asKind(Kind::Date),
          TQ_FIELD(TTIME).asKind(Kind::Time), TQ_LTEXT(SZFN), TQ_LTEXT(SZSIGN), TQ_LTEXT(SZBUFF),
          TQ_FIELD(ID_SENT), TQ_LTEXT(SZRESULT), TQ_FIELD(LSTATUS), TQ_FIELD(LDATE),
          TQ_FIELD(LTIME))

// A tax-service message of a 365-P/440-P archive (PQFNS_365P_IN), as far as intake reads it.
struct tq365pRow {
    cstring<255> STR;
    int32_t LEVEL = 0; // 1 and -1: headings
    int32_t LSTYLE01 = 0;
    cstring<12> SZRNKO;
    int32_t LSTYLE02 = 0;
    cstring<31> SZDATE;
    int32_t LSTYLE03 = 0;
    cstring<64> SZOKUD; // its first two characters are the message code
    int32_t LSTYLE04 = 0;
    int32_t ID_SENT = 0;
    cstring<128> SZFN;
    ltext<128001> SZBUFF; // whole: the intake refuses a file of 128,000 bytes or more
    ltext<1024> SZRESULT;
    int32_t CODE = 0;       // 1 positive
    cstring<13> SZTYPE[3];  // file-name parts (G365P_FT)
    ltext<520> KWT_SZDESCR; // the parsed tax-service receipt's text (G365P_KWT)
    int32_t LDATE = 0, LTIME = 0;
    cstring<21> DTMF;
    cstring<64> SZOKUD_PARENT;
    cstring<64> SZAFN;
    ltext<128001> SZORIGINBUFF;
    int32_t LORIGINBUFFLEN = 0;
    int32_t FREFUSED = 0; // 1: failed its checks (kept aside, listed, never moved or filed)
};
TQ_RECORD(tq365pRow, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(SZRNKO),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZDATE), TQ_FIELD(LSTYLE03), TQ_FIELD(SZOKUD),
          TQ_FIELD(LSTYLE04), TQ_FIELD(ID_SENT), TQ_FIELD(SZFN), TQ_LTEXT(SZBUFF),
          TQ_LTEXT(SZRESULT), TQ_FIELD(CODE), TQ_FIELD(SZTYPE), TQ_LTEXT(KWT_SZDESCR),
          TQ_FIELD(LDATE), TQ_FIELD(LTIME), TQ_FIELD(DTMF), TQ_FIELD(SZOKUD_PARENT),
          TQ_FIELD(SZAFN), TQ_LTEXT(SZORIGINBUFF), TQ_FIELD(LORIGINBUFFLEN), TQ_FIELD(FREFUSED))

// A file of a received archive (PQARJLISTOFFILE).
struct tqArjFileRow {
    cstring<31> OKUD;
    cstring<128> SZFN;
};
TQ_RECORD(tqArjFileRow, TQ_FIELD(OKUD), TQ_FIELD(SZFN))

} // namespace tq
