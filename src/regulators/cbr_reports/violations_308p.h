// The currency-violation file of 308-P ("UNB+НАРУШЕНИЯ" segments) read into its header and
// violation records, and the dispatch order printed from them.
#pragma once

#include "common/files_queue.h"
#include "platform/decimal.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "platform/report.h"

#include <cstdint>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::cbr_reports {

// The file's header.
struct PG308 {
    int32_t DATECREATE = 0;
    int32_t TIMECREATE = 0;
    int32_t DATEREPORT = 0; // the first day of the report's month
    cstring<31> SZDATEREPORT;
    int32_t RECS = 0;
    cstring<128> SZPERSON;
    cstring<128> SZPHONES;
    cstring<15> SZBANKREG;
    cstring<15> SZBANKBIC;
    cstring<15> SZBANKC;
    cstring<255> SZBANKNAME;
    int32_t LCTRLSUM = 0;
    cstring<31> OKUD;
    cstring<15> DTMF;
    cstring<15> RNKO;
    cstring<15> DTMO;
};

// A violation: the operation (CES type 1) and its legal basis (CES type 2).
struct PQ308 {
    int32_t ID = 0;
    int32_t DDATE = 0;
    cstring<4> SZVAL;
    decimal<15, 2> RSUM;
    cstring<3> SZREZ;
    cstring<255> SZCLIENT;
    cstring<13> SZINN;
    cstring<64> F08;
    cstring<255> SZGNI;
    cstring<5> F10;
    cstring<5> F11;
    cstring<255> SZJA;
    cstring<255> SZPA;
    cstring<255> F14;
    cstring<31> F15;
    cstring<31> F16;
    cstring<255> F17;
    int32_t F18 = 0;
    int32_t F19 = 0;
    int32_t F41 = 0;
    cstring<31> F42;
    int32_t F43 = 0;
    cstring<31> F44;
    cstring<31> F71;
    cstring<31> SZLAW;
    int32_t DDATELAW = 0;
    cstring<31> SZPOINT;
};
TQ_RECORD(PQ308, TQ_FIELD(ID), TQ_FIELD(DDATE), TQ_FIELD(SZVAL), TQ_FIELD(RSUM), TQ_FIELD(SZREZ),
          TQ_FIELD(SZCLIENT), TQ_FIELD(SZINN), TQ_FIELD(F08), TQ_FIELD(SZGNI), TQ_FIELD(F10),
          TQ_FIELD(F11), TQ_FIELD(SZJA), TQ_FIELD(SZPA), TQ_FIELD(F14), TQ_FIELD(F15),
          TQ_FIELD(F16), TQ_FIELD(F17), TQ_FIELD(F18), TQ_FIELD(F19), TQ_FIELD(F41), TQ_FIELD(F42),
          TQ_FIELD(F43), TQ_FIELD(F44), TQ_FIELD(F71), TQ_FIELD(SZLAW), TQ_FIELD(DDATELAW),
          TQ_FIELD(SZPOINT))

// A member of an archive of the order's file list.
struct PQARJ_CONTENT {
    cstring<128> SZARJ;
    cstring<128> SZFN;
};

// mRead308P: 0, or -1 when the first line is not the "UNB+НАРУШЕНИЯ" header (the header and
// the queue stay empty). Unknown record types and unknown operation codes are each shown; the
// rest of the file is read all the same.
int mRead308P(std::string_view text, Queue<PQ308>& q, PG308& g);

// The pages of the dispatch order "Распоряжение об отправке валютных нарушений".
report::Report report308P(const PG308& g, const Queue<PQARJ_CONTENT>& content,
                          const Queue<tqFiles>& files, const Queue<PQ308>& q);
// mPrint308P: the print options, then the order in the preview. 0.
int mPrint308P(cEXD& exd, const PG308& g, const Queue<PQARJ_CONTENT>& content,
               const Queue<tqFiles>& files, const Queue<PQ308>& q);
// The form window's "Печать распоряжения": the order without files.
int mPrint308P_Short(cEXD& exd, const PG308& g, const Queue<PQ308>& q);

} // namespace tq::modules::cbr_reports
