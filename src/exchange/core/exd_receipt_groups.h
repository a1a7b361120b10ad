// The field groups the receipt readers fill: a receipt on one message, a receipt on a whole
// archive, a territorial office's notice on an archive, one piece of a marked-values text, the
// header of a received report, a receipt on an electronic message, the tax service's
// processing receipt and a territorial office's receipt on a transport archive.
// Texts hold at most the characters their size names; longer values are cut (the readers say
// so in their result and in the exchange log).
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace tq {

// One error record of a message receipt.
struct tqKvtXmlError {
    int32_t RECID = 0;
    cstring<7> KOD_ERR;
    cstring<255> NAM_ERR;
};
TQ_RECORD(tqKvtXmlError, TQ_FIELD(RECID), TQ_FIELD(KOD_ERR), TQ_FIELD(NAM_ERR))

// GKVT_XML: a receipt on one electronic message.
struct tqKvtXml {
    cstring<5> REGN;
    cstring<64> ES;
    cstring<15> SIZE_ES;
    cstring<15> DATE_ES, TIME_ES;
    cstring<31> REZ_ES;
    cstring<255> SZREZ_ES;
    cstring<15> DATE_KVIT, TIME_KVIT;
    cstring<255> OPER_KVT;
    cstring<64> CONTACT_INFO;
    int32_t LSIZE_ES = 0;
    int32_t LDATE_ES = 0, LTIME_ES = 0, LDATE_KVIT = 0, LTIME_KVIT = 0;
    int32_t FOK_KVT = 0;
    int32_t ERRORRECS = 0;
    std::array<tqKvtXmlError, 16> GERRORREC{};
    cstring<255> SZALLERR;
};
TQ_RECORD(tqKvtXml, TQ_FIELD(REGN), TQ_FIELD(ES), TQ_FIELD(SIZE_ES), TQ_FIELD(DATE_ES),
          TQ_FIELD(TIME_ES), TQ_FIELD(REZ_ES), TQ_FIELD(SZREZ_ES), TQ_FIELD(DATE_KVIT),
          TQ_FIELD(TIME_KVIT), TQ_FIELD(OPER_KVT), TQ_FIELD(CONTACT_INFO), TQ_FIELD(LSIZE_ES),
          TQ_FIELD(LDATE_ES), TQ_FIELD(LTIME_ES), TQ_FIELD(LDATE_KVIT), TQ_FIELD(LTIME_KVIT),
          TQ_FIELD(FOK_KVT), TQ_FIELD(ERRORRECS), TQ_FIELD(GERRORREC), TQ_FIELD(SZALLERR))

// One error record of an archive receipt.
struct tqKvtArhError {
    cstring<13> RECID;
    cstring<13> KOD_ERR;
    cstring<255> NAM_ERR;
};

// A receipt on a whole archive with numbered error records.
struct tqKvtArh {
    cstring<13> REGN;
    cstring<64> ARH;
    cstring<13> DATE_ARH;
    cstring<31> REZ_ARH;
    cstring<13> DATE_KVIT, TIME_KVIT;
    cstring<64> OPER;
    cstring<31> TEL_OPER;
    int32_t LDATE_KVIT = 0, LTIME_KVIT = 0;
    cstring<9> NREC;
    std::array<tqKvtArhError, 16> GERR_REC{};
};

// GUV_XML: a territorial office's notice on an archive.
struct tqUvXml {
    cstring<5> TU_OKATO;
    cstring<128> TU_NAME;
    cstring<13> TU_DATE, TU_TIME, BIK, SIZE_ARH, DATE_ARH, TIME_ARH, DATE_UV, TIME_UV;
    cstring<64> ARH;
    cstring<31> REZ_ARH;
    cstring<64> OPER;
    cstring<31> TEL_OPER;
    int32_t LTU_DATE = 0, LTU_TIME = 0, LDATE_ARH = 0, LTIME_ARH = 0;
    int32_t FOK_ = 0; // 1 accepted, -1 not
    int32_t LDATE_UV = 0, LTIME_UV = 0;
    cstring<31> SZOKUD_, SZRNKO_, SZDTMO_, SZDTMF_, SZDTMR_, IDNOR;
};
TQ_RECORD(tqUvXml, TQ_FIELD(TU_OKATO), TQ_FIELD(TU_NAME), TQ_FIELD(TU_DATE), TQ_FIELD(TU_TIME),
          TQ_FIELD(BIK), TQ_FIELD(SIZE_ARH), TQ_FIELD(DATE_ARH), TQ_FIELD(TIME_ARH),
          TQ_FIELD(DATE_UV), TQ_FIELD(TIME_UV), TQ_FIELD(ARH), TQ_FIELD(REZ_ARH), TQ_FIELD(OPER),
          TQ_FIELD(TEL_OPER), TQ_FIELD(LTU_DATE), TQ_FIELD(LTU_TIME), TQ_FIELD(LDATE_ARH),
          TQ_FIELD(LTIME_ARH), TQ_FIELD(FOK_), TQ_FIELD(LDATE_UV), TQ_FIELD(LTIME_UV),
          TQ_FIELD(SZOKUD_), TQ_FIELD(SZRNKO_), TQ_FIELD(SZDTMO_), TQ_FIELD(SZDTMF_),
          TQ_FIELD(SZDTMR_), TQ_FIELD(IDNOR))

// One named piece of a marked-values text.
struct tqMarkedValue {
    cstring<64> SZFN;
    std::string SZBUFF; // at most 33,999 characters; grows with the text, not ahead of it
};

// GZAGOLOVOK: the header of a report that arrives in a received archive.
struct tqZagolovok {
    cstring<31> VERSION;
    cstring<31> ENCODING;
    cstring<31> KOD;
    cstring<64> SZSENDER;
    cstring<31> SZRECIEVERRN;
    cstring<64> SZRECIEVERNAME;
    cstring<31> OES_ID;
    cstring<31> OES_DATETIME; // as written: dd.mm.yyyy hh:mm:ss
    int32_t DDATE = 0;
    int32_t TTIME = 0;
};
TQ_RECORD(tqZagolovok, TQ_FIELD(VERSION), TQ_FIELD(ENCODING), TQ_FIELD(KOD), TQ_FIELD(SZSENDER),
          TQ_FIELD(SZRECIEVERRN), TQ_FIELD(SZRECIEVERNAME), TQ_FIELD(OES_ID),
          TQ_FIELD(OES_DATETIME), TQ_FIELD(DDATE).asKind(Kind::Date),
          TQ_FIELD(TTIME).asKind(Kind::Time))

// One error row of a receipt on an electronic message.
struct tqFtsError {
    int32_t RECID = 0;
    cstring<7> KOD_ERR;
    cstring<255> NAM_ERR;
};
TQ_RECORD(tqFtsError, TQ_FIELD(RECID), TQ_FIELD(KOD_ERR), TQ_FIELD(NAM_ERR))

// GFTS: a receipt on an electronic message (bank guarantees, deal passports).
struct tqFts {
    cstring<5> REGN;
    cstring<5> FILB;
    cstring<64> ES;
    int32_t SIZE_ES = 0;
    int32_t DATE_ES = 0;
    int32_t TIME_ES = 0;
    cstring<255> REZ_ES;
    int32_t DATE_KVIT = 0;
    int32_t TIME_KVIT = 0;
    cstring<255> OPER;
    cstring<64> TEL_OPER;
    int32_t ERRORRECS = 0;
    std::array<tqFtsError, 16> GERRORREC{};
};
TQ_RECORD(tqFts, TQ_FIELD(REGN), TQ_FIELD(FILB), TQ_FIELD(ES), TQ_FIELD(SIZE_ES),
          TQ_FIELD(DATE_ES).asKind(Kind::Date), TQ_FIELD(TIME_ES).asKind(Kind::Time),
          TQ_FIELD(REZ_ES), TQ_FIELD(DATE_KVIT).asKind(Kind::Date),
          TQ_FIELD(TIME_KVIT).asKind(Kind::Time), TQ_FIELD(OPER), TQ_FIELD(TEL_OPER),
          TQ_FIELD(ERRORRECS), TQ_FIELD(GERRORREC))

// The file part of the tax service's processing receipt.
struct tqKvtAccHeader {
    cstring<64> IDFILE;     // ИдФайл
    cstring<31> TIPINF;     // ТипИнф
    cstring<31> VERSPROG;   // ВерсПрог
    cstring<31> TELOTPR;    // ТелОтпр
    cstring<255> DOLJNOTPR; // ДолжнОтпр
    cstring<64> FAMOTPR;    // ФамОтпр
    cstring<10> KOLDOK;     // КолДок
    cstring<10> VERSFORM;   // ВерсФорм
};
TQ_RECORD(tqKvtAccHeader, TQ_FIELD(IDFILE), TQ_FIELD(TIPINF), TQ_FIELD(VERSPROG), TQ_FIELD(TELOTPR),
          TQ_FIELD(DOLJNOTPR), TQ_FIELD(FAMOTPR), TQ_FIELD(KOLDOK), TQ_FIELD(VERSFORM))

// One error row of the tax service's processing receipt.
struct tqKvtAccError {
    cstring<5> KOD;
    cstring<255> SZKOD;
    cstring<31> KODREKV;
    cstring<255> ZNACHREKV;
};
TQ_RECORD(tqKvtAccError, TQ_FIELD(KOD), TQ_FIELD(SZKOD), TQ_FIELD(KODREKV), TQ_FIELD(ZNACHREKV))

// The document part of the tax service's processing receipt.
struct tqKvtAccBody {
    cstring<64> IDDOC;     // ИдДок
    cstring<11> DATAOBR;   // ДатаОбр
    cstring<64> IDFILEISH; // ИдФайлИсх
    cstring<64> NOMSOOB;   // NomSoob, НомСооб or НомЗапр
    cstring<11> DATASOOB;  // ДатаСооб or ДатаЗапр
    cstring<11> KODOBR;    // КодОбр (XML form only)
    cstring<255> REZOBR;   // РезОбр (XML form only)
    int32_t FERROR = 0;    // 1: a КодОшибки with a non-zero value
    cstring<1024> SZERROR; // the last error: code, name, requisite and its value
    int32_t LCOUNT = 0;    // КодОшибки met (also beyond the 16 rows)
    std::array<tqKvtAccError, 16> GAERROR{};
};
TQ_RECORD(tqKvtAccBody, TQ_FIELD(IDDOC), TQ_FIELD(DATAOBR), TQ_FIELD(IDFILEISH), TQ_FIELD(NOMSOOB),
          TQ_FIELD(DATASOOB), TQ_FIELD(KODOBR), TQ_FIELD(REZOBR), TQ_FIELD(FERROR),
          TQ_FIELD(SZERROR), TQ_FIELD(LCOUNT), TQ_FIELD(GAERROR))

// GKVTACC: the tax service's processing receipt.
struct tqKvtAcc {
    tqKvtAccHeader GKVTACCHEADER;
    tqKvtAccBody GKVTACCBODY;
};
TQ_RECORD(tqKvtAcc, TQ_FIELD(GKVTACCHEADER), TQ_FIELD(GKVTACCBODY))

// One message of a transport archive named by a territorial office's receipt.
struct tqTuArhEs {
    cstring<31> RECID;
    cstring<64> NAME_ES;
};
TQ_RECORD(tqTuArhEs, TQ_FIELD(RECID), TQ_FIELD(NAME_ES))

// The message list of a territorial office's receipt on an archive.
struct tqTuArhName {
    int32_t NREC = 0;
    // Made by the reader at a non-zero NREC; mFreeGroupQueue lets it go. Copies of the
    // group share it, so no copy is ever left pointing at a released list.
    std::shared_ptr<Queue<tqTuArhEs>> PQ311P_UV_XML_ES;
};

// GKVT_TU_ARH: a territorial office's receipt on a whole transport archive.
struct tqKvtTuArh {
    cstring<31> TU_OKATO;
    cstring<128> TU_NAME;
    cstring<12> TU_DATE, TU_TIME, BIK;
    cstring<64> ARH;
    cstring<15> SIZE_ARH, DATE_ARH, TIME_ARH;
    tqTuArhName GNAME;
    cstring<255> REZ_ARCH;
    cstring<15> DATE_UV, TIME_UV;
    cstring<64> OPER, TEL_OPER;
    int32_t FOK = 0; // 1 accepted, -1 not
    int32_t LDATE = 0;
    int32_t LTIME = 0;
};

} // namespace tq
