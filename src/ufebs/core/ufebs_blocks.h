// Records of the blocks that many ED types share (payer and payee, bank, references, tax
// details, processing details, settlement conditions ...) and the tables that read, write and
// show them. Each table is built once, on first use.
#pragma once

#include "platform/compact_text.h"
#include "platform/decimal.h"
#include "platform/fixed_text.h"
#include "platform/shared_text.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ed_table.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

using edsum = decimal<15, 2>; // roubles with kopecks; the XML carries kopecks

// The path is the same for every message of a file, and a day holds tens of thousands of them:
// its copies share it.
struct gFilePos {
    int32_t ID = 0;
    int32_t POS1 = 0;
    int32_t POS2 = 0;
    stext<255> SZFN;
};
// A file position as the day's lists keep it: the records of one file share its path.
// A record's file position (GFILEPOS), nullptr when its type keeps none.
inline gFilePos* edFilePos(const EdType& t, void* rec) {
    return t.offFileId < 0 ? nullptr
                           : reinterpret_cast<gFilePos*>(static_cast<char*>(rec) + t.offFileId);
}
struct gFilePosDay {
    int32_t ID = 0;
    int32_t POS1 = 0;
    int32_t POS2 = 0;
    stext<255> SZFN;
};
struct gAccDoc {
    cstring<11> ACCDOCNO;
    int32_t ACCDOCDATE = 0;
};
struct gBank {
    cstring<31> BIC;
    cstring<31> CORRESPACC;
    cstring<255> SZNAME;
};
struct gParty {
    cstring<31> PERSONALACC;
    cstring<18> INN;
    cstring<18> KPP;
    cstring<255> NAME;
    gBank GBANK;
};
struct gDepartmentalInfo {
    cstring<7> DRAWERSTATUS;
    cstring<21> CBC;
    cstring<12> OKATO;
    cstring<6> PAYTREASON;
    cstring<11> TAXPERIOD;
    cstring<21> DOCNO;
    cstring<11> DOCDATE;
    cstring<11> TAXPAYTKIND;
};
struct gSession {
    cstring<12> SESSIONTYPE;
    cstring<3> SESSIONID;
    int32_t SETTLEMENTTIME = 0;
    cstring<31> SZSETTLEMENTTIME;
};
struct gProcessingDetails {
    cstring<6> BUSINESSSCENARIO;
    int32_t DEBITDATE = 0;
    int32_t CREDITDATE = 0;
    gSession GSESSION;
};
struct gEDRef {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
};
// The record names the message of that number, date and author (the author as stored).
template <class R> bool sameEdRef(const R& r, int32_t no, int32_t date, std::string_view author) {
    return r.EDNO == no && r.EDDATE == date && r.EDAUTHOR.view() == author;
}
// Two records (references or messages) name the same message.
template <class A, class B> bool sameEdRef(const A& a, const B& b) {
    return sameEdRef(a, b.EDNO, b.EDDATE, b.EDAUTHOR.view());
}
// A protection code (SigValue) or an authentication code (MACValue) in Base64 holds up to this
// many characters: the transport-server client's KA field, as a GOST code carries its signer's
// certificate.
inline constexpr std::size_t kSigValueText = 8192;

// The code's text takes room only when there is one: most messages of a day come without a
// code or with one of a few hundred bytes, and a day holds tens of thousands of them.
struct gSigValue {
    ctext<128> XMLNS;
    ctext<kSigValueText> SZDATA;
};
struct gSettleNotLater {
    int32_t SETTLEMENTTIME = 0;
    int32_t SETTLEMENTTIME_MSK = 0;
};
struct gSettleNotEarlier {
    cstring<4> SESSIONID;
    int32_t SETTLEMENTTIME = 0;
    int32_t SETTLEMENTTIME_MSK = 0;
};
struct gLiquidityReservation {
    cstring<11> CONFIRMATIONMESSAGEAUTHOR;
    cstring<3> CANCELIFNOTRESERVED;
};
struct gCoverSum {
    edsum MIN;
    edsum MAX;
};
struct gCoverFunds {
    cstring<11> PARTICIPANTTOBENOTIFIED;
    gCoverSum GCOVERSUM;
};
struct gRCPScheme {
    int32_t BEGINPROCESSINGDATE = 0;
    int32_t ENDPROCESSINGDATE = 0;
    cstring<5> CLEARINGCIRCUIT;
    cstring<255> SZCLEARINGCIRCUIT;
};
struct gSettlementCondition {
    cstring<5> CONDITIONCODE;
    cstring<255> SZCONDITIONCODE;
    gLiquidityReservation GLIQUIDITYRESERVATIONSCHEMEPARAMETERS;
    gCoverFunds GCOVERFUNDSSCHEMEPARAMETERS;
    gRCPScheme GRCPSCHEMEPARAMETERS;
};
struct gPartialPaymentInfo {
    edsum INITIALPAYMENTSUM;
    edsum DEBTSUM;
};
struct gCancellationDetails {
    cstring<31> DATETIME;
    cstring<6> REASONCODE;
    cstring<255> SZREASONCODE;
};
struct gUnsatisfiedConditions {
    cstring<5> QUEUINGREASONCODE;
    cstring<255> SZQUEUINGREASONCODE;
    gSettleNotEarlier GSETTLENOTEARLIER;
};
struct gIndirectParticipantInfo {
    cstring<10> IPBIC;
    cstring<4> AGGREMENTID;
};
struct gTimeFromTo {
    cstring<31> TIMEFROM;
    cstring<31> TIMETO;
};
struct gRelatedDoc {
    cstring<11> RELATEDDOCNO;
    int32_t RELATEDDOCDATE = 0;
};
struct gPartialPayt {
    cstring<12> PAYTNO;
    cstring<12> TRANSKIND;
    edsum SUMRESIDUALPAYT;
    cstring<31> SZSUMRESIDUALPAYT;
    gAccDoc GACCDOC;
};
struct gPartyOrd { // ED109 PayerOrd / PayeeOrd
    cstring<11> BIC;
    cstring<31> ACC;
    cstring<161> NAME;
};
struct gFreeFields {
    cstring<5> FIELD25;
    cstring<10> FIELD26;
    cstring<11> FIELD27;
    cstring<36> FIELD28;
    cstring<36> FIELD29;
};
struct gAccDocAddInfo {
    cstring<13> PAYERINN;
    cstring<13> PAYEEINN;
    cstring<3> DRAWERSTATUS;
    cstring<13> PAYERKPP;
    cstring<13> PAYEEKPP;
    cstring<21> CBC;
    cstring<12> OKATO;
    cstring<3> PAYTREASON;
    cstring<11> TAXPERIOD;
    cstring<16> DOCNO;
    cstring<11> DOCDATE;
    cstring<3> TAXPAYTKIND;
};

// One entry of the EDInfo list of an ED207.
struct tqEDInfo {
    edsum SUM;
    int32_t FILEDATE = 0;
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    cstring<5> STATUSCODE;
    cstring<64> SZSTATUSCODE;
    cstring<31> ED_TYPEPARENT;
    gEDRef GEDPARENTID;
};
// One transaction of the statement list of an ED211.
struct tqTransInfo {
    int32_t ACCDOCNO = 0;
    int32_t ACCDOCDATE = 0;
    cstring<11> BICCORR;
    cstring<11> CORRACCBRF;
    uint8_t DC = 0;
    cstring<21> PAYEEPERSONALACC;
    cstring<21> PAYERPERSONALACC;
    edsum SUM;
    uint8_t TRANSKIND = 0;
    uint8_t TURNOVERKIND = 0;
    cstring<11> CASHDOCNO;
    gEDRef GEDREFID;
    // A statement brings many thousand entries of one file: they share its path.
    gFilePosDay GFILEPOS;
    cstring<4> INQUIRYSESSION;
    gEDRef GEDPARENTID; // the statement the entry belongs to
};
struct gPartInfo {
    int32_t PARTNO = 0;
    int32_t PARTQUANTITY = 0;
    cstring<31> PARTAGGREGATEID;
};
// One EDRequisiteList block of ED241 and ED541.
struct tqEDRequisiteList {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<101> EDTYPENO;
    cstring<255> TRANSPORTFILENAME;
    int32_t EDPROCESSINGTIME = 0;
    cstring<2> EDSTATUS; // the message's state in the payment system, as told
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
};
// ED243 / ED244 (first format) blocks.
struct gFieldQueryMask {
    cstring<2> FIELD60, FIELD61, FIELD101, FIELD102, FIELD103, FIELD104, FIELD105, FIELD106,
        FIELD107, FIELD108, FIELD109, FIELD110;
};
struct gEDDefineRequestInfo {
    int32_t ACCDOCDATE = 0;
    cstring<11> ACCDOCNO;
    cstring<27> ACC;
    edsum SUM;
    cstring<255> NAME;
    gFieldQueryMask GFIELDQUERYMASK;
};
struct gEDDefineAnswerInfo {
    int32_t ACCDOCDATE = 0;
    cstring<11> ACCDOCNO;
    cstring<27> PAYERACC;
    cstring<27> PAYEEACC;
    cstring<13> PAYERINN;
    cstring<13> PAYEEINN;
    edsum SUM;
    cstring<701> PAYERLONGNAME;
    cstring<701> PAYEELONGNAME;
    cstring<255> PURPOSE;
    cstring<141> ADDRESS;
    gAccDocAddInfo GACCDOCADDINFO;
};
// One payment copy of a statement (PQEDCOPY): the copy itself in its type's record.
struct tqEDCopy {
    cstring<12> ED_TYPE;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<6> CTRLCODE;
    cstring<255> SZCTRLCODE;
    cstring<11> ACCDOCNO;
    int32_t ACCDOCDATE = 0;
    edsum SUM;
    cstring<31> PAYEEPERSONALACC;
    cstring<161> PAYEENAME;
    cstring<161> PAYERNAME;
    cstring<211> PURPOSE;
    gFilePos GFILEPOS;
    EdAny SZBUFFER;
    cstring<31> PAYERBANKBIC;
    cstring<31> PAYERBANKCORRESPACC;
    cstring<161> PAYERBANKNAME;
    cstring<31> PAYERPERSONALACC;
    cstring<31> PAYEEBANKBIC;
    cstring<31> PAYEEBANKCORRESPACC;
    cstring<161> PAYEEBANKNAME;
    uint8_t PRIORITY = 0;
    int32_t FSKIP = 0;
    int32_t FADD2COMING = 0;
    int32_t ABSTRACTDATE = 0;
    gEDRef GEDPARENTID; // the message that carried the copy
};

struct tqEDCopyBrf {
    cstring<5> CTRLCODE;
    cstring<255> SZCTRLCODE;
    edsum SUM;
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    int32_t ABSTRACTDATE = 0;
    gEDRef GEDPARENTID; // the message that carried the copy
};

// One entry of the day's stop list (PQSTOPBESP), kept in ascending order of the file identifier.
struct tqStopBESP {
    cstring<11> SZEDTYPE;
    cstring<64> SZEDDESC;
    cstring<11> BIC;
    cstring<161> NAME;
    cstring<4> STOPPAGEMODE;
    cstring<64> SZSTOPPAGEMODE;
    int32_t STOPPAGEDATE = 0;
    int32_t STOPPAGEENDDATE = 0;
    cstring<5> STOPPAGEREASON;
    cstring<64> SZSTOPPAGEREASON;
    cstring<301> REASONADDTEXT;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    gFilePos GFILEPOS;
};

// The header of a packet (PQPEPD, PQRNP).
struct gPacket {
    cstring<31> ED_TYPE;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    int32_t EDCREATIONTIME = 0;
    cstring<11> EDRECEIVER;
    int32_t EDQUANTITY = 0;
    edsum SUM;
    cstring<255> SIGVALUE;
    gEDRef GINITIALPACKETED;
    cstring<4> SESSIONID;
    cstring<4> SYSTEMCODE;
    cstring<31> SZSYSTEMCODE;
    cstring<31> XMLNS;
    gFilePos GFILEPOS;
    // Read from incoming packets.
    gSession GSESSION;
    gEDRef GINITIALED;
    cstring<255> SZEDAUTHOR;
    cstring<255> SZEDRECEIVER;
    // The answer to the packet.
    cstring<6> CTRLCODE;
    int32_t CTRLTIME = 0;
    cstring<151> ANNOTATION;
    cstring<255> ERRORDIAGNOSTIC;
    gEDRef GREPLYED;
    // Set by the packet search: the packet came out of a signature envelope whose code was
    // checked (FKA), the check's result, the code, and the envelope's decoded content.
    int32_t FKA = 0;
    int32_t FKA_RESULT = 0;
    cstring<kSigValueText> SZKA_BASE64;
    std::string GRSTR;
    // Set by the sending view: the file the packet was written anew into (protection codes
    // computed), that it was, and that it goes to the AstraKBR command.
    cstring<255> SZFN_NEW;
    int32_t FCHANGED = 0;
    int32_t FASTRAKBR = 0;
};

// The tables, built once.
const EdTable& tAccDoc();
const EdTable& tInitialAccDoc();
const EdTable& tBank();
const EdTable& tPayer();
const EdTable& tPayee();
const EdTable& tPayerBrf();
const EdTable& tPayeeBrf();
const EdTable& tDepartmentalInfo();
const EdTable& tSession();
const EdTable& tProcessingDetails();
const EdTable& tEDRef(const char* name); // "EDRefID", "InitialED", "OriginalEPD", "InitialPacketED"
const EdTable& tSettleNotLater();
const EdTable& tSettleNotEarlier();
const EdTable& tSettlementCondition();
const EdTable& tLiquidityReservation();
const EdTable& tCoverFunds();
const EdTable& tCoverSum();
const EdTable& tRCPScheme();
const EdTable& tPartialPaymentInfo();
const EdTable& tCancellationDetails();
const EdTable& tUnsatisfiedConditions();
const EdTable& tIndirectParticipantInfo();
const EdTable& tTimeFromTo();
const EdTable& tRelatedDoc();
const EdTable& tPartialPayt();
const EdTable& tPartyOrd(const char* name); // "PayerOrd", "PayeeOrd"
const EdTable& tFreeFields();
const EdTable& tAccDocAddInfo();
const EdTable& tEDInfo();
const EdTable& tTransInfo();
const EdTable& tPartInfo();
const EdTable& tEDRequisiteList();
const EdTable& tFieldQueryMask();
const EdTable& tED243RequestInfo();
const EdTable& tED244AnswerInfo();
const EdTable& tEDCopyBrf();
const EdTable& tEDCopy();
const EdTable& tPacketEPDHeader(); // the PacketEPD start tag's attributes
// The start tag's attributes of the other packet kinds as they are written.
const EdTable& tPacketESIDHeader();
const EdTable& tPacketEIDHeader();
const EdTable& tPacketCashHeader();

} // namespace tq
