// The rows of the workplace's day lists: the day tree and the credits and debits ("По рейсам",
// "Поступления/Списания", "ГИС-ГМП"), the statements, the banks summary, the day's packets,
// the messages presented for payment, the SED exchange and a message's history. Each record
// declares its fields once, so the window's lists and the tool's dumps read them by label.
#pragma once

#include "platform/compact_text.h"
#include "platform/fixed_text.h"
#include "platform/heap_text_field.h"
#include "platform/record.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/core/ufebs_info_rows.h"

#include <cstdint>

namespace tq {

// A row of the day tree (PQU), of PQSV and of the GIS GMP list. The day holds one or two per
// message, so its long texts take the room their values need.
struct tqURow {
    // Laid out by size, the texts that take their room first (a day holds a row per document).
    ctext<255> STR;
    ctext<21> SZACCCLIENT;
    ctext<255> SZNAMECLIENT;
    ctext<255> SZNAMECA;
    ctext<255> SZDEST;
    ctext<255> SZCORRCA;
    ctext<21> SZACCCA;
    ctext<31> SZTRIP;
    ctext<255> ERRORDIAGNOSTIC;
    edsum RSUM;
    int32_t LEVEL = 0; // 1 group, -2 session (collapsed), 3 document; 1 and 2 in PQSV
    int32_t LSTYLE1 = 0;
    int32_t LSTYLE2 = 0;
    int32_t LSTYLE3 = 0;
    int32_t LSTYLE4 = 0;
    int32_t LSTYLE5 = 0;
    int32_t LSTYLE6 = 0;
    int32_t LSTYLE7 = 0;
    int32_t LSTYLE8 = 0;
    int32_t LDATE = 0;
    int32_t EDDATE = 0;
    int32_t EDNO = 0;
    int32_t DC = 0;
    int32_t LSESSIONID = 0;
    int32_t EDTYPE = 0;
    int32_t EDPTR = 0;
    int32_t STAT = 0;
    int32_t PEPD_EDNO = 0; // the packet that carried the payment
    int32_t PEPD_EDDATE = 0;
    int32_t ULEVEL = 0;
    int32_t ID_FILE1 = 0;
    int32_t ID_FILE2 = 0;
    cstring<12> SZSYSTEMCODE;
    cstring<11> EDAUTHOR;
    cstring<10> SZBICCA;
    cstring<5> NDOC;
    cstring<3> OCH;
    cstring<11> PEPD_EDAUTHOR;
    cstring<4> SYSTEMCODE;
};
TQ_RECORD(tqURow, TQ_HEAPTEXT(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE1), TQ_FIELD(SZSYSTEMCODE),
          TQ_FIELD(LSTYLE8), TQ_FIELD(LDATE).asKind(Kind::Date), TQ_FIELD(LSTYLE3), TQ_FIELD(RSUM),
          TQ_FIELD(LSTYLE2), TQ_HEAPTEXT(SZACCCLIENT), TQ_FIELD(LSTYLE4), TQ_HEAPTEXT(SZNAMECLIENT),
          TQ_FIELD(LSTYLE5), TQ_HEAPTEXT(SZNAMECA), TQ_FIELD(LSTYLE6), TQ_HEAPTEXT(SZDEST),
          TQ_FIELD(LSTYLE7), TQ_FIELD(EDAUTHOR), TQ_FIELD(EDDATE).asKind(Kind::Date),
          TQ_FIELD(EDNO), TQ_FIELD(DC), TQ_FIELD(LSESSIONID), TQ_FIELD(EDTYPE), TQ_FIELD(EDPTR),
          TQ_FIELD(STAT), TQ_FIELD(SZBICCA), TQ_HEAPTEXT(SZCORRCA), TQ_HEAPTEXT(SZACCCA), TQ_FIELD(NDOC),
          TQ_FIELD(OCH), TQ_HEAPTEXT(SZTRIP), TQ_FIELD(PEPD_EDNO),
          TQ_FIELD(PEPD_EDDATE).asKind(Kind::Date), TQ_FIELD(PEPD_EDAUTHOR),
          TQ_HEAPTEXT(ERRORDIAGNOSTIC), TQ_FIELD(ULEVEL), TQ_FIELD(ID_FILE1), TQ_FIELD(ID_FILE2),
          TQ_FIELD(SYSTEMCODE))

// A row of the statement tree (PQVIP): account, statement kind, session.
struct tqVIP {
    cstring<255> SZSTR;
    int32_t LICON = 0;
    int32_t LLEVEL = 0;
    int32_t LSTYLE01 = 0;
    edsum ENTERBAL;
    int32_t LSTYLE02 = 0;
    edsum DEBETSUM;
    int32_t LSTYLE03 = 0;
    edsum CREDITSUM;
    int32_t LSTYLE04 = 0;
    edsum OUTBAL;
    int32_t LSTYLE05 = 0;
    cstring<255> SZDESC;
    int32_t LSTYLE06 = 0;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<21> ACC;
    int32_t ABSTRACTKIND = 0; // kind + 1; 0 on the account row
    cstring<31> SZABSTRACTKIND;
    int32_t INQUIRYSESSION = 0; // session + 1; 0 on account and kind rows
};
TQ_RECORD(tqVIP, TQ_FIELD(SZSTR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01),
          TQ_FIELD(ENTERBAL), TQ_FIELD(LSTYLE02), TQ_FIELD(DEBETSUM), TQ_FIELD(LSTYLE03),
          TQ_FIELD(CREDITSUM), TQ_FIELD(LSTYLE04), TQ_FIELD(OUTBAL), TQ_FIELD(LSTYLE05),
          TQ_FIELD(SZDESC), TQ_FIELD(LSTYLE06), TQ_FIELD(EDNO), TQ_FIELD(EDDATE).asKind(Kind::Date),
          TQ_FIELD(EDAUTHOR), TQ_FIELD(EDRECEIVER), TQ_FIELD(ACC), TQ_FIELD(ABSTRACTKIND),
          TQ_FIELD(SZABSTRACTKIND), TQ_FIELD(INQUIRYSESSION))

// A row of "по Банкам" (PQNOP): processing mode, bank, document.
struct tqNOP {
    cstring<255> STR;
    int32_t LEVEL = 0;
    int32_t LSTYLE1 = 0;
    int32_t NDATE = 0;
    int32_t LSTYLE3 = 0;
    edsum SUMD;
    int32_t LSTYLE4 = 0;
    edsum SUMC;
    int32_t LSTYLE2 = 0;
    cstring<255> SZCLIENT;
    int32_t LSTYLE5 = 0;
    cstring<255> SZCA;
    int32_t LSTYLE6 = 0;
    cstring<255> SZDEST;
    int32_t LSTYLE7 = 0;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    int32_t FNOP = 0;
    cstring<10> BIC;
    int32_t LEV = 0;
    int32_t FDC = 0;
};
TQ_RECORD(tqNOP, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE1),
          TQ_FIELD(NDATE).asKind(Kind::Date), TQ_FIELD(LSTYLE3), TQ_FIELD(SUMD), TQ_FIELD(LSTYLE4),
          TQ_FIELD(SUMC), TQ_FIELD(LSTYLE2), TQ_FIELD(SZCLIENT), TQ_FIELD(LSTYLE5), TQ_FIELD(SZCA),
          TQ_FIELD(LSTYLE6), TQ_FIELD(SZDEST), TQ_FIELD(LSTYLE7), TQ_FIELD(EDNO),
          TQ_FIELD(EDDATE).asKind(Kind::Date), TQ_FIELD(EDAUTHOR), TQ_FIELD(FNOP), TQ_FIELD(BIC),
          TQ_FIELD(LEV), TQ_FIELD(FDC))

// A payment packet of the day with its answer ("PEPD", "РНП (отправленные)").
struct tqPEPDRow {
    cstring<31> ED_TYPE;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    int32_t EDCREATIONTIME = 0;
    cstring<11> EDRECEIVER;
    int32_t EDQUANTITY = 0;
    edsum SUM;
    int32_t INIT_EDNO = 0;
    int32_t INIT_EDDATE = 0;
    cstring<11> INIT_EDAUTHOR;
    cstring<4> SESSIONID;
    cstring<4> SYSTEMCODE;
    cstring<31> SZSYSTEMCODE;
    cstring<6> CTRLCODE;
    int32_t CTRLTIME = 0;
    cstring<151> ANNOTATION;
    cstring<255> ERRORDIAGNOSTIC;
    int32_t REPLY_EDNO = 0;
    int32_t REPLY_EDDATE = 0;
    cstring<11> REPLY_EDAUTHOR;
    cstring<4> REPLYEDTYPE;
    int32_t INOUT = 0; // 1 another author's, 2 the bank's own
    int32_t ID_FILE = 0;
};
TQ_RECORD(tqPEPDRow, TQ_FIELD(ED_TYPE), TQ_FIELD(EDNO), TQ_FIELD(EDDATE).asKind(Kind::Date),
          TQ_FIELD(EDAUTHOR), TQ_FIELD(EDCREATIONTIME).asKind(Kind::Time), TQ_FIELD(EDRECEIVER),
          TQ_FIELD(EDQUANTITY), TQ_FIELD(SUM), TQ_FIELD(INIT_EDNO),
          TQ_FIELD(INIT_EDDATE).asKind(Kind::Date), TQ_FIELD(INIT_EDAUTHOR), TQ_FIELD(SESSIONID),
          TQ_FIELD(SYSTEMCODE), TQ_FIELD(SZSYSTEMCODE), TQ_FIELD(CTRLCODE),
          TQ_FIELD(CTRLTIME).asKind(Kind::Time), TQ_FIELD(ANNOTATION), TQ_FIELD(ERRORDIAGNOSTIC),
          TQ_FIELD(REPLY_EDNO), TQ_FIELD(REPLY_EDDATE).asKind(Kind::Date), TQ_FIELD(REPLY_EDAUTHOR),
          TQ_FIELD(REPLYEDTYPE), TQ_FIELD(INOUT), TQ_FIELD(ID_FILE))

// A row of "На оплату" (PQ113_114).
struct tq113_114 {
    cstring<12> SZTYPE;
    int32_t LSTYLE01 = 0;
    cstring<31> SZTYPE_DESC;
    int32_t LSTYLE02 = 0;
    int32_t LFILE = 0;
    int32_t LSTYLE03 = 0;
    cstring<255> SZBANK2;
    int32_t LSTYLE04 = 0;
    edsum SUM;
    int32_t LSTYLE05 = 0;
    cstring<255> SZPAYER;
    int32_t LSTYLE06 = 0;
    cstring<255> SZPAYEE;
    int32_t LSTYLE07 = 0;
    cstring<255> SZNOTE;
    int32_t LSTYLE08 = 0;
    int32_t PTR = 0;  // position of the message in its day list
    int32_t EDNO = 0; // the row's own message
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    int32_t EDTYPE = 0; // ED274 rows: 113 or 114, the answered order's type
    int32_t ORDER_EDNO = 0;
    int32_t ORDER_EDDATE = 0;
    cstring<11> ORDER_EDAUTHOR;
};
TQ_RECORD(tq113_114, TQ_FIELD(SZTYPE), TQ_FIELD(LSTYLE01), TQ_FIELD(SZTYPE_DESC),
          TQ_FIELD(LSTYLE02), TQ_FIELD(LFILE), TQ_FIELD(LSTYLE03), TQ_FIELD(SZBANK2),
          TQ_FIELD(LSTYLE04), TQ_FIELD(SUM), TQ_FIELD(LSTYLE05), TQ_FIELD(SZPAYER),
          TQ_FIELD(LSTYLE06), TQ_FIELD(SZPAYEE), TQ_FIELD(LSTYLE07), TQ_FIELD(SZNOTE),
          TQ_FIELD(LSTYLE08), TQ_FIELD(PTR), TQ_FIELD(EDNO), TQ_FIELD(EDDATE).asKind(Kind::Date),
          TQ_FIELD(EDAUTHOR), TQ_FIELD(EDTYPE), TQ_FIELD(ORDER_EDNO),
          TQ_FIELD(ORDER_EDDATE).asKind(Kind::Date), TQ_FIELD(ORDER_EDAUTHOR))

// A row of "Запрос-Ответ" (Q243_244): a clarification request or answer of the day.
struct tq243_244 {
    cstring<12> SZTYPE;
    int32_t LSTYLE01 = 0;
    cstring<31> SZTYPE_DESC;
    int32_t LSTYLE02 = 0;
    cstring<255> SZBANK2;
    int32_t LSTYLE03 = 0;
    cstring<255> SZREQUEST;
    int32_t LSTYLE04 = 0;
    cstring<255> SZANSWER;
    int32_t LSTYLE05 = 0;
    cstring<31> SZSTATUS;
    int32_t LSTYLE06 = 0;
    cstring<255> SZNOTE;
    int32_t LSTYLE07 = 0;
    int32_t PTR = 0;  // position of the message in the day list of its version
    int32_t LVER = 0; // 1 first format, 2 second
};
TQ_RECORD(tq243_244, TQ_FIELD(SZTYPE), TQ_FIELD(LSTYLE01), TQ_FIELD(SZTYPE_DESC),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZBANK2), TQ_FIELD(LSTYLE03), TQ_FIELD(SZREQUEST),
          TQ_FIELD(LSTYLE04), TQ_FIELD(SZANSWER), TQ_FIELD(LSTYLE05), TQ_FIELD(SZSTATUS),
          TQ_FIELD(LSTYLE06), TQ_FIELD(SZNOTE), TQ_FIELD(LSTYLE07), TQ_FIELD(PTR), TQ_FIELD(LVER))

// A row of "СЭД" (PQSED).
struct tqSED {
    cstring<255> SZSTR;
    int32_t LICON = 0;
    int32_t LLEVEL = 0;
    int32_t LSTYLE01 = 0;
    cstring<13> SZEDTYPE;
    int32_t LSTYLE02 = 0;
    int32_t LDATE = 0;
    int32_t LSTYLE03 = 0;
    int32_t LTIME = 0;
    int32_t LSTYLE04 = 0;
    cstring<64> SZCONTENT;
    int32_t LSTYLE05 = 0;
    edsum RSUM;
    int32_t LSTYLE06 = 0;
    cstring<64> SZSTATUS;
    int32_t LSTYLE07 = 0;
    cstring<255> SZDESC;
    int32_t LSTYLE08 = 0;
    int32_t LEDTYPE = 0;
    int32_t LSTATUS = 0;
    cstring<11> EDAUTHOR;
    int32_t EDDATE = 0;
    int32_t EDNO = 0;
    int32_t FEDBOLD = 0;
};
TQ_RECORD(tqSED, TQ_FIELD(SZSTR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01),
          TQ_FIELD(SZEDTYPE), TQ_FIELD(LSTYLE02), TQ_FIELD(LDATE).asKind(Kind::Date),
          TQ_FIELD(LSTYLE03), TQ_FIELD(LTIME).asKind(Kind::Time), TQ_FIELD(LSTYLE04),
          TQ_FIELD(SZCONTENT), TQ_FIELD(LSTYLE05), TQ_FIELD(RSUM), TQ_FIELD(LSTYLE06),
          TQ_FIELD(SZSTATUS), TQ_FIELD(LSTYLE07), TQ_FIELD(SZDESC), TQ_FIELD(LSTYLE08),
          TQ_FIELD(LEDTYPE), TQ_FIELD(LSTATUS), TQ_FIELD(EDAUTHOR),
          TQ_FIELD(EDDATE).asKind(Kind::Date), TQ_FIELD(EDNO), TQ_FIELD(FEDBOLD))

// A row of a message's history (QEDLOG).
struct tqEDLog {
    cstring<255> STR;
    int32_t DATE = 0;
    int32_t TIME = 0;
    cstring<31> SZRACE;
    cstring<12> ED_TYPE;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    int32_t FILEID = 0;
    int32_t POS1 = 0;
    int32_t POS2 = 0;
    cstring<255> SZFN;
    int32_t PTR = 0; // envelope rows: the envelope's position in PQENVELOPE
};
TQ_RECORD(tqEDLog, TQ_FIELD(STR), TQ_FIELD(DATE).asKind(Kind::Date),
          TQ_FIELD(TIME).asKind(Kind::Time), TQ_FIELD(SZRACE), TQ_FIELD(ED_TYPE), TQ_FIELD(EDNO),
          TQ_FIELD(EDDATE).asKind(Kind::Date), TQ_FIELD(EDAUTHOR), TQ_FIELD(FILEID), TQ_FIELD(POS1),
          TQ_FIELD(POS2), TQ_FIELD(SZFN), TQ_FIELD(PTR))

// The rows the message types fill for the tabs "СПФС", "7xx8xx" (PQCOS, PQ8) and "Касса"
// (PQCASH), and the day's stop list ("ЭД209"), described for the tabs' lists.
TQ_RECORD(tq8Row, TQ_FIELD(EDNO), TQ_FIELD(LSTYLE01), TQ_FIELD(SZTYPE), TQ_FIELD(LSTYLE02),
          TQ_FIELD(SZTYPE_DESC), TQ_FIELD(LSTYLE03), TQ_FIELD(LFILE), TQ_FIELD(LSTYLE04),
          TQ_FIELD(SZBANK2), TQ_FIELD(LSTYLE05), TQ_FIELD(SZDESC1), TQ_FIELD(LSTYLE06),
          TQ_FIELD(SZDESC2), TQ_FIELD(LSTYLE07), TQ_FIELD(EDDATE).asKind(Kind::Date),
          TQ_FIELD(EDAUTHOR), TQ_FIELD(FINOUT), TQ_FIELD(PTR))

TQ_RECORD(tqCashRow, TQ_FIELD(STR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01),
          TQ_FIELD(SZDESC), TQ_FIELD(LSTYLE02), TQ_FIELD(DOCDATE).asKind(Kind::Date),
          TQ_FIELD(LSTYLE03), TQ_FIELD(DOCNO), TQ_FIELD(LSTYLE04), TQ_FIELD(SZOPERATIONTYPE),
          TQ_FIELD(LSTYLE05), TQ_FIELD(OPERATIONDATE).asKind(Kind::Date), TQ_FIELD(LSTYLE06),
          TQ_FIELD(SUM), TQ_FIELD(LSTYLE07), TQ_FIELD(ACC), TQ_FIELD(LSTYLE08), TQ_FIELD(SZNOTE),
          TQ_FIELD(LSTYLE09), TQ_FIELD(EDNO), TQ_FIELD(EDDATE).asKind(Kind::Date),
          TQ_FIELD(EDAUTHOR), TQ_FIELD(REF_EDNO), TQ_FIELD(REF_EDDATE).asKind(Kind::Date),
          TQ_FIELD(REF_EDAUTHOR), TQ_FIELD(FINOUT), TQ_FIELD(ID_FILE))

// The stop list's entry without its file position (the list shows the message's own fields).
TQ_RECORD(tqStopBESP, TQ_FIELD(SZEDTYPE), TQ_FIELD(SZEDDESC), TQ_FIELD(BIC), TQ_FIELD(NAME),
          TQ_FIELD(STOPPAGEMODE), TQ_FIELD(SZSTOPPAGEMODE),
          TQ_FIELD(STOPPAGEDATE).asKind(Kind::Date), TQ_FIELD(STOPPAGEENDDATE).asKind(Kind::Date),
          TQ_FIELD(STOPPAGEREASON), TQ_FIELD(SZSTOPPAGEREASON), TQ_FIELD(REASONADDTEXT),
          TQ_FIELD(EDNO), TQ_FIELD(EDDATE).asKind(Kind::Date), TQ_FIELD(EDAUTHOR))

// A row of "Зонд": a probe of the day (ED999), the answer linked to it and its file.
struct tq999Row {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    int32_t REPLY_EDTYPE = 0;
    cstring<6> CTRLCODE;
    int32_t CTRLTIME = 0;
    cstring<151> ANNOTATION;
    int32_t REPLY_EDNO = 0;
    int32_t REPLY_EDDATE = 0;
    cstring<11> REPLY_EDAUTHOR;
    int32_t ID_FILE = 0;
    int32_t POS1 = 0;
    int32_t POS2 = 0;
    cstring<255> SZFN;
    int32_t PTR = 0; // position of the probe in its day list
};
TQ_RECORD(tq999Row, TQ_FIELD(EDNO), TQ_FIELD(EDDATE).asKind(Kind::Date), TQ_FIELD(EDAUTHOR),
          TQ_FIELD(REPLY_EDTYPE), TQ_FIELD(CTRLCODE), TQ_FIELD(CTRLTIME).asKind(Kind::Time),
          TQ_FIELD(ANNOTATION), TQ_FIELD(REPLY_EDNO), TQ_FIELD(REPLY_EDDATE).asKind(Kind::Date),
          TQ_FIELD(REPLY_EDAUTHOR), TQ_FIELD(ID_FILE), TQ_FIELD(POS1), TQ_FIELD(POS2),
          TQ_FIELD(SZFN), TQ_FIELD(PTR))

} // namespace tq
