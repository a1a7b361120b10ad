// The two lists of receipt intake: the incoming-archive list qAr (one entry per received
// archive or file) and the receipt list qKVT (one entry per receipt bound to a sent record).
// Both belong to the exchange main window, which passes them to the processing engine and
// to every regulator's move and run-over step.
//
// Entries carry texts of up to 128,000 characters. Those live on the heap as long as they
// are (ltext), never as fixed arrays: an entry costs what it holds, a list of many receipts
// stays small and an entry can sit on a worker's stack. Assignment cuts at the layout's size.
//
// The heap blocks of an entry (content buffers, received archives) are the runtime's blocks
// of tcIO::mHeapAlloc; cEXD::mFree_qKVT and the main window's release of qAr free them.
#pragma once

#include "exchange/core/exd_list.h"
#include "exchange/core/exd_receipt_groups.h"
#include "platform/fixed_text.h"
#include "platform/heap_text_field.h"
#include "platform/record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// An ltext member of a declared record: the runtime's memo kind of N bytes.
#define TQ_LTEXT(member) TQ_HEAPTEXT(member)

// A heap block held by an entry: the block (tcIO::mHeapAlloc) and its size.
struct tqHeapRef {
    char* PTR = nullptr;
    int32_t SIZE = 0;
};
TQ_RECORD(tqHeapRef, TQ_FIELD(PTR), TQ_FIELD(SIZE))

// A 365-P notice on an archive.
struct tq365pIzv {
    cstring<64> SZFN;
    cstring<12> SZCODE;
    cstring<513> SZDESCR;
    cstring<12> SZDATE;
    cstring<12> SZTIME;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
};
TQ_RECORD(tq365pIzv, TQ_FIELD(SZFN), TQ_FIELD(SZCODE), TQ_FIELD(SZDESCR), TQ_FIELD(SZDATE),
          TQ_FIELD(SZTIME), TQ_FIELD(LDATE), TQ_FIELD(LTIME))

// A text notice on an archive.
struct tqTxtUvOnArj {
    int32_t LDATEARJ = 0;
    int32_t LTIMEARJ = 0;
    cstring<31> SZBANKREG;
    cstring<31> SZBANKBIC;
    cstring<64> SZFNARJ;
    int32_t LFILESIZE = 0;
    int32_t NREC = 0;
    cstring<255> SZRESULT;
    int32_t LRESULT = 0;
    int32_t LDATEUV = 0;
    int32_t LTIMEUV = 0;
    cstring<255> SZOPER;
    cstring<255> SZPHONES;
};
TQ_RECORD(tqTxtUvOnArj, TQ_FIELD(LDATEARJ), TQ_FIELD(LTIMEARJ), TQ_FIELD(SZBANKREG),
          TQ_FIELD(SZBANKBIC), TQ_FIELD(SZFNARJ), TQ_FIELD(LFILESIZE), TQ_FIELD(NREC),
          TQ_FIELD(SZRESULT), TQ_FIELD(LRESULT), TQ_FIELD(LDATEUV), TQ_FIELD(LTIMEUV),
          TQ_FIELD(SZOPER), TQ_FIELD(SZPHONES))

// One entry of qAr: a received archive or file.
struct QAR {
    string<256> NAME; // as listed
    string<13> SHORTNAME;
    int32_t DATE = 0, TIME = 0, SIZE = 0;
    uint8_t ATTRIB = 0;
    cstring<6> SZTIED; // receipt number within the archive ("1", "2")
    cstring<31> SZOKUD;
    cstring<10> SZRNKO;
    cstring<9> SZDTMO;
    cstring<15> SZDTMF, SZDTMR, SZDTMG;
    cstring<255> SZRESULTAT;
    int32_t ID_SENT = 0, FOK = 0;
    cstring<255> SZFNFULL, SZSIGNBY;
    int32_t LSIZE = 0;
    char* PTR = nullptr; // the content, a heap block of LSIZE bytes
    char* PSTR = nullptr;
    cstring<31> KVTVER;
    int32_t LTYPE = 0; // the regulator's form type, stamped by the handler that files the entry
    ExdList* PQFNS = nullptr;
    int32_t NKVT = 0;
    cstring<31> SZNN1, SZNN2;
    char ACHR[31] = {};
    int32_t AID[8] = {};
    ExdList* PQFOR_LIST = nullptr;
    int32_t FIK_ARJ = 0;
    int32_t LSUBTYPE = 0; // for form type 6: 1 tax service, 2 pension fund, 3 social insurance
    cstring<128> SZ365P_AFN;
    ExdList* PQFNS_365P_IN = nullptr;
    tq365pIzv G365P_IZV;
    cstring<255> SZSAVEPATH;
    ltext<128001> SZORIGINBUFF; // the content as received
    int32_t LORIGINBUFFLEN = 0, LORIGINSIZE = 0;
    int32_t LDATE_GF = 0;
    cstring<128> SZGTD_ESDT;
    char* ARJPTR = nullptr; // the archive in memory, a heap block of ARJSIZE bytes
    int32_t ARJSIZE = 0, ARJDATE = 0, ARJTIME = 0, ARJCOUNT = 0;
    ExdList* PQFTS_GTD_IN = nullptr;
    tqTxtUvOnArj GTXT_UVONARJ;
    ExdList* PQARJLISTOFFILE = nullptr;
    int32_t FDONE = 0, ID_GF = 0, FXML = 0, ID_LIST = 0, LFLAG = 0;
    tqUvXml GUV_XML;
    cstring<64> SZUV;
    int32_t FTEST = 0;
    tqKvtXml GKVT_XML;
};

// One entry of qKVT: a receipt bound to a sent record.
struct QKVT {
    int32_t ID_SENT = 0;
    cstring<255> SZDESCR; // for currency-control receipts: the form code
    int32_t LSTYLE01 = 0;
    cstring<255> SZSTATUS;
    int32_t LSTYLE02 = 0;
    cstring<31> SZOKUD;
    int32_t LSTYLE03 = 0;
    cstring<9> SZDTMO;
    int32_t LSTYLE04 = 0;
    int32_t FOK1 = 0;
    cstring<15> SZDTMR;
    int32_t LSTYLE05 = 0;
    ltext<1024> SZRESULTAT1;
    int32_t LSTYLE06 = 0;
    int32_t FOK2 = 0;
    cstring<15> SZDTMG;
    int32_t LSTYLE07 = 0;
    ltext<1024> SZRESULTAT2;
    int32_t LSTYLE08 = 0;
    cstring<128> SZFILE1;
    cstring<255> SZFN1;
    ltext<120000> SZBUFF1;
    cstring<128> SZFILE2;
    cstring<255> SZFN2;
    ltext<128000> SZBUFF2;
    cstring<128> SZFILE3;
    cstring<255> SZFN3;
    ltext<128000> SZBUFF3;
    cstring<128> SZFILE0;
    cstring<255> SZFN0;
    ltext<4000> SZBUFF0;
    ltext<1024> SZRESULTAT0;
    int32_t FOK0 = 0;
    cstring<31> SZKVT0;
    int32_t FTOPRINT = 0, LSTATUS = 0;
    uint32_t LCTRLSUM = 0;
    cstring<31> SZDTMF;
    cstring<128> SZFNTR;
    cstring<31> SZACC;
    cstring<255> SZACCNAME;
    int32_t LTYPE = 0; // the form type, as LTYPE of the archive entry
    cstring<64> SZKVT4, SZKVT5;
    cstring<255> SZKVT4_FULL, SZKVT5_FULL;
    int32_t ID_LIST = 0, LSUBTYPE = 0, FEXISTKVT1 = 0, FEXISTKVT2 = 0;
    cstring<31> SZRNKO;
    cstring<64> SZAFN;
    cstring<255> SZSAVEPATH;
    ltext<128000> SZBUFFFILE2;
    int32_t ID_SENT_2 = 0, ID_QAR = 0, ID_QAR2 = 0;
    ltext<128001> SZORIGINBUFF1;
    int32_t LORIGINBUFF1LEN = 0;
    ltext<128001> SZORIGINBUFF2;
    int32_t LORIGINBUFF2LEN = 0;
    tqHeapRef GBUFF1, GBUFF2; // heap blocks of the entry, freed only by cEXD::mFree_qKVT
    ltext<1025> SZORIGINBUFF0;
    int32_t LORIGINBUFF0LEN = 0;
    cstring<2> M; // "*" marks the entry
    int32_t LFLAG = 0;
    cstring<255> SZSAVEDIRKVT;
    int32_t LDATE_GF = 0, DFILEDATE = 0, TFILETIME = 0;
    cstring<31> SZIES, SZIES_N;
    int32_t LTYPEREC = 0;
    int32_t ID_GF = 0;
    cstring<64> SZGF;
    cstring<255> SZSAVEDIRUV;
    int32_t FBUFF1_XML = 0, FBUFF2_XML = 0;
    char* LBINPTR = nullptr; // a binary heap block of the entry, freed by cEXD::mFree_qKVT
    int32_t LBINSIZE = 0;
    cstring<255> SZFILESIGN;
    cstring<31> SZCHECKSIGN;
    cstring<255> SZSIGNEDBY;
    int32_t FTEST = 0;
};

TQ_RECORD(QAR, TQ_FIELD(NAME), TQ_FIELD(SHORTNAME), TQ_FIELD(DATE).asKind(Kind::Date),
          TQ_FIELD(TIME).asKind(Kind::Time), TQ_FIELD(SIZE), TQ_FIELD(ATTRIB), TQ_FIELD(SZTIED),
          TQ_FIELD(SZOKUD), TQ_FIELD(SZRNKO), TQ_FIELD(SZDTMO), TQ_FIELD(SZDTMF), TQ_FIELD(SZDTMR),
          TQ_FIELD(SZDTMG), TQ_FIELD(SZRESULTAT), TQ_FIELD(ID_SENT), TQ_FIELD(FOK),
          TQ_FIELD(SZFNFULL), TQ_FIELD(SZSIGNBY), TQ_FIELD(LSIZE), TQ_FIELD(PTR), TQ_FIELD(PSTR),
          TQ_FIELD(KVTVER), TQ_FIELD(LTYPE), TQ_FIELD(PQFNS), TQ_FIELD(NKVT), TQ_FIELD(SZNN1),
          TQ_FIELD(SZNN2), TQ_FIELD(ACHR), TQ_FIELD(AID), TQ_FIELD(PQFOR_LIST), TQ_FIELD(FIK_ARJ),
          TQ_FIELD(LSUBTYPE), TQ_FIELD(SZ365P_AFN), TQ_FIELD(PQFNS_365P_IN), TQ_FIELD(G365P_IZV),
          TQ_FIELD(SZSAVEPATH), TQ_LTEXT(SZORIGINBUFF), TQ_FIELD(LORIGINBUFFLEN),
          TQ_FIELD(LORIGINSIZE), TQ_FIELD(LDATE_GF), TQ_FIELD(SZGTD_ESDT), TQ_FIELD(ARJPTR),
          TQ_FIELD(ARJSIZE), TQ_FIELD(ARJDATE), TQ_FIELD(ARJTIME), TQ_FIELD(ARJCOUNT),
          TQ_FIELD(PQFTS_GTD_IN), TQ_FIELD(GTXT_UVONARJ), TQ_FIELD(PQARJLISTOFFILE),
          TQ_FIELD(FDONE), TQ_FIELD(ID_GF), TQ_FIELD(FXML), TQ_FIELD(ID_LIST), TQ_FIELD(LFLAG),
          TQ_FIELD(GUV_XML), TQ_FIELD(SZUV), TQ_FIELD(FTEST), TQ_FIELD(GKVT_XML))
TQ_RECORD(QKVT, TQ_FIELD(ID_SENT), TQ_FIELD(SZDESCR), TQ_FIELD(LSTYLE01), TQ_FIELD(SZSTATUS),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZOKUD), TQ_FIELD(LSTYLE03), TQ_FIELD(SZDTMO),
          TQ_FIELD(LSTYLE04), TQ_FIELD(FOK1), TQ_FIELD(SZDTMR), TQ_FIELD(LSTYLE05),
          TQ_LTEXT(SZRESULTAT1), TQ_FIELD(LSTYLE06), TQ_FIELD(FOK2), TQ_FIELD(SZDTMG),
          TQ_FIELD(LSTYLE07), TQ_LTEXT(SZRESULTAT2), TQ_FIELD(LSTYLE08), TQ_FIELD(SZFILE1),
          TQ_FIELD(SZFN1), TQ_LTEXT(SZBUFF1), TQ_FIELD(SZFILE2), TQ_FIELD(SZFN2), TQ_LTEXT(SZBUFF2),
          TQ_FIELD(SZFILE3), TQ_FIELD(SZFN3), TQ_LTEXT(SZBUFF3), TQ_FIELD(SZFILE0), TQ_FIELD(SZFN0),
          TQ_LTEXT(SZBUFF0), TQ_LTEXT(SZRESULTAT0), TQ_FIELD(FOK0), TQ_FIELD(SZKVT0),
          TQ_FIELD(FTOPRINT), TQ_FIELD(LSTATUS), TQ_FIELD(LCTRLSUM), TQ_FIELD(SZDTMF),
          TQ_FIELD(SZFNTR), TQ_FIELD(SZACC), TQ_FIELD(SZACCNAME), TQ_FIELD(LTYPE), TQ_FIELD(SZKVT4),
          TQ_FIELD(SZKVT5), TQ_FIELD(SZKVT4_FULL), TQ_FIELD(SZKVT5_FULL), TQ_FIELD(ID_LIST),
          TQ_FIELD(LSUBTYPE), TQ_FIELD(FEXISTKVT1), TQ_FIELD(FEXISTKVT2), TQ_FIELD(SZRNKO),
          TQ_FIELD(SZAFN), TQ_FIELD(SZSAVEPATH), TQ_LTEXT(SZBUFFFILE2), TQ_FIELD(ID_SENT_2),
          TQ_FIELD(ID_QAR), TQ_FIELD(ID_QAR2), TQ_LTEXT(SZORIGINBUFF1), TQ_FIELD(LORIGINBUFF1LEN),
          TQ_LTEXT(SZORIGINBUFF2), TQ_FIELD(LORIGINBUFF2LEN), TQ_FIELD(GBUFF1), TQ_FIELD(GBUFF2),
          TQ_LTEXT(SZORIGINBUFF0), TQ_FIELD(LORIGINBUFF0LEN), TQ_FIELD(M), TQ_FIELD(LFLAG),
          TQ_FIELD(SZSAVEDIRKVT), TQ_FIELD(LDATE_GF), TQ_FIELD(DFILEDATE).asKind(Kind::Date),
          TQ_FIELD(TFILETIME).asKind(Kind::Time), TQ_FIELD(SZIES), TQ_FIELD(SZIES_N),
          TQ_FIELD(LTYPEREC), TQ_FIELD(ID_GF), TQ_FIELD(SZGF), TQ_FIELD(SZSAVEDIRUV),
          TQ_FIELD(FBUFF1_XML), TQ_FIELD(FBUFF2_XML), TQ_FIELD(LBINPTR), TQ_FIELD(LBINSIZE),
          TQ_FIELD(SZFILESIGN), TQ_FIELD(SZCHECKSIGN), TQ_FIELD(SZSIGNEDBY), TQ_FIELD(FTEST))

} // namespace tq
