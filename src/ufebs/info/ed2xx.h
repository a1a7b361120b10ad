// cED2__: the ED2xx requests and answers the bank writes (ED202, ED203, ED204, ED210, ED214,
// ED218, ED240, ED242, ED243 and ED244 of the second format, ED274, ED275, ED276) and the two
// notices it only receives (ED277, ED280). Each type is one record and one field table that
// reads and writes it; the ED204 record is the answers' one (incoming/answers.h).
//
// The second format's ED243 and ED244 are registered as "ED243_V2" and "ED244_V2" (their
// elements are ED243 and ED244), beside the first format's types of the same numbers.
#pragma once

#include "platform/decimal.h"
#include "platform/fixed_text.h"
#include "platform/report.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;
struct gED204;

// The fields every ED2xx record begins with, and those every written one ends with.
#define TQ_ED2XX_HEAD                                                                              \
    int32_t EDNO = 0;                                                                              \
    int32_t EDDATE = 0;                                                                            \
    cstring<11> EDAUTHOR;                                                                          \
    cstring<161> SZEDAUTHOR;                                                                       \
    cstring<11> EDRECEIVER;                                                                        \
    cstring<161> SZEDRECEIVER

// The answer group is the family's: gReply, with counts for ED203 (ufebs/core/ed_link.h).
#define TQ_ED2XX_TAIL_OF(R)                                                                        \
    R GREPLY;                                                                                      \
    gFilePos GFILEPOS;                                                                             \
    int32_t FSKIP = 0;                                                                             \
    cstring<31> XMLNS;                                                                             \
    gSigValue GSIGVALUE
#define TQ_ED2XX_TAIL TQ_ED2XX_TAIL_OF(gReply)

struct gED202 {
    TQ_ED2XX_HEAD;
    cstring<5> EDINQUIRYCODE;
    cstring<255> SZEDINQUIRYCODE;
    gEDRef GEDREFID;
    TQ_ED2XX_TAIL;
};
// The EDQueryMask of an ED203: the payments of the group asked about, narrowed by payer's bank,
// payer's and payee's accounts and sum.
struct gEDQueryMask {
    cstring<10> PAYERBIC;
    cstring<21> PAYERPERSONALACC;
    edsum SUM;
    cstring<21> PAYEEPERSONALACC;
};
struct gED203 {
    TQ_ED2XX_HEAD;
    cstring<21> ACC;
    cstring<5> STATUSCODE;
    cstring<255> SZSTATUSCODE;
    cstring<4> GROUPINQUIRYCODE;
    cstring<255> SZGROUPINQUIRYCODE;
    gEDQueryMask GEDQUERYMASK;
    TQ_ED2XX_TAIL_OF(gReplyCounts);
};
struct gED210 {
    TQ_ED2XX_HEAD;
    cstring<4> ABSTRACTREQUEST;
    int32_t ABSTRACTDATE = 0;
    int32_t BEGINTIME = 0;
    int32_t ENDTIME = 0;
    cstring<3> POOLINFOFLAG;
    cstring<255> SZPOOLINFOFLAG;
    cstring<12> BIC;
    cstring<21> ACC;
    cstring<4> SESSIONID;
    TQ_ED2XX_TAIL;
};
struct gED214 {
    TQ_ED2XX_HEAD;
    cstring<4> ACPTCODE;
    edsum SUMPT;
    edsum ACPTSUM;
    cstring<299> VIOLATION;
    gEDRef GINITIALED;
    TQ_ED2XX_TAIL;
};
struct gED218 {
    TQ_ED2XX_HEAD;
    cstring<11> REPORTID;
    int32_t REPORTDATE = 0;
    cstring<3> MAKINGSTATUSCODE;
    TQ_ED2XX_TAIL;
};
struct gED240 {
    TQ_ED2XX_HEAD;
    cstring<3> EXCHANGETYPECODE;
    cstring<255> SZEXCHANGETYPECODE;
    cstring<101> EDTYPENO;
    int32_t INQUIRYDATE = 0;
    cstring<11> ARMNO;
    gTimeFromTo GTIMEFROMTO;
    gSession GSESSION;
    cstring<3> SESSIONID; // read when a message carries it; no release's schema lets us write it
    TQ_ED2XX_TAIL;
};
struct gED242 {
    TQ_ED2XX_HEAD;
    cstring<3> REPEATRECEPTINQCODE;
    cstring<101> EDTYPENO;
    cstring<11> ARMNO;
    gSession GSESSION;
    gEDRef GEDREFID;
    TQ_ED2XX_TAIL;
};

// A row of a field list of a clarification (EDFieldList, EDReestrFieldList). A row belongs to
// the message while it carries the mark "*": new and read rows do.
struct tqEDFieldList {
    cstring<71> FIELDNO;
    cstring<211> FIELDVALUE;
    cstring<2> M = "*";
    cstring<2> FFIELDVALUE;
};
// A register item of a clarification with its own field list.
struct tqEDReestrInfo {
    int32_t TRANSACTIONID = 0;
    std::vector<tqEDFieldList> PQEDREESTRFIELDLIST;
};

struct gEDDefineRequestInfo_v2 {
    int32_t ACCDOCDATE = 0;
    cstring<11> ACCDOCNO;
    cstring<21> PAYERACC;
    cstring<21> PAYEEACC;
    edsum SUM;
    cstring<255> PAYERNAME;
    cstring<255> PAYEENAME;
    cstring<255> EDDEFINEREQUESTTEXT;
    std::vector<tqEDFieldList> PQEDFIELDLIST;
    std::vector<tqEDReestrInfo> PQEDREESTRINFO;
    int32_t F = 0;
};
struct gEDDefineAnswerInfo_v2 {
    int32_t ACCDOCDATE = 0;
    cstring<11> ACCDOCNO;
    cstring<27> PAYERACC;
    cstring<27> PAYEEACC;
    cstring<13> PAYERINN;
    cstring<13> PAYEEINN;
    edsum SUM;
    int32_t ENTERDATE = 0;
    cstring<31> PAYEECORRACC;
    cstring<12> PAYEEBIC;
    cstring<701> PAYERLONGNAME;
    cstring<701> PAYEELONGNAME;
    cstring<255> PURPOSE;
    cstring<141> ADDRESS;
    cstring<211> EDDEFINEANSWERTEXT;
    std::vector<tqEDFieldList> PQEDFIELDLIST;
    std::vector<tqEDReestrInfo> PQEDREESTRINFO;
    int32_t F = 0;
};
struct gED243_v2 {
    TQ_ED2XX_HEAD;
    // The direction line the day's loader sets ("Запрос в", "Запрос из") and the counterpart.
    cstring<31> SZOPER;
    cstring<255> SZBANK;
    cstring<3> EDDEFINEREQUESTCODE;
    cstring<255> SZEDDEFINEREQUESTCODE;
    gEDRef GORIGINALEPD;
    gEDDefineRequestInfo_v2 GEDDEFINEREQUESTINFO;
    TQ_ED2XX_TAIL;
};
struct gED244_v2 {
    TQ_ED2XX_HEAD;
    // The direction line the day's loader sets ("Ответ в", "Ответ из") and the counterpart.
    cstring<31> SZOPER;
    cstring<255> SZBANK;
    cstring<3> EDDEFINEREQUESTCODE;
    cstring<3> EDDEFINEANSWERCODE;
    cstring<255> SZEDDEFINEANSWERCODE;
    gEDRef GORIGINALEPD;
    gEDDefineAnswerInfo_v2 GEDDEFINEANSWERINFO;
    gEDRef GINITIALED;
    TQ_ED2XX_TAIL;
};
struct gED274 {
    TQ_ED2XX_HEAD;
    cstring<3> INFOCODE;
    cstring<255> SZINFOCODE;
    edsum SUMPT;
    edsum ACPTSUM;
    int32_t ACPTDATE = 0;
    cstring<700> ANNOTATION;
    gEDRef GINITIALED;
    gEDRef GEDREFID;
    TQ_ED2XX_TAIL;
    // The list row of the payment EDRefID names, from the day index of its date when read
    // (empty when it is not found there).
    tqED1__ GED11_;
};
struct gED275 {
    TQ_ED2XX_HEAD;
    cstring<3> TRANSKIND;
    edsum SUM;
    cstring<31> PAYERPERSONALACC;
    cstring<10> PAYERBIC;
    cstring<31> PAYERCORRESPACC;
    cstring<31> PAYEEPERSONALACC;
    cstring<10> PAYEEBIC;
    cstring<31> PAYEECORRESPACC;
    gEDRef GEDREFID;
    TQ_ED2XX_TAIL;
};
struct gED276 {
    TQ_ED2XX_HEAD;
    cstring<3> INFOCODE;
    cstring<255> SZINFOCODE;
    gEDRef GINITIALED;
    gEDRef GEDREFID;
    TQ_ED2XX_TAIL;
};

#undef TQ_ED2XX_TAIL
#undef TQ_ED2XX_TAIL_OF

// ED277: the Bank of Russia took the bank's funds into an overnight deposit.
struct gNotificationInfo {
    cstring<12> NOTIFICATIONDATE; // the day number as text
    cstring<31> NOTIFICATIONNUM;
    int32_t LNOTIFICATIONDATE = 0; // the same day as a number (read, never written)
};
struct gOrgInfo277 {
    cstring<31> ORGREGNUM;
    int32_t AGREEMENTDATE = 0;
    cstring<31> AGREEMENTNUM;
    cstring<31> ACCDEPOSITNUM;
    cstring<255> ORGNAME;     // as received
    cstring<255> ORGNAME_PRN; // entities decoded, for the window and the print
};
struct gED277DepositTerms {
    edsum APPLICATIONSUM;
    decimal<7, 4> APPLICATIONRATE;
    cstring<21> SZAPPLICATIONRATE; // as received
    int32_t PLACEMENTDATE = 0;
    int32_t RETURNDATE = 0;
};
struct gED277 {
    TQ_ED2XX_HEAD;
    cstring<31> EDDATETIME;
    gNotificationInfo GNOTIFICATIONINFO;
    gOrgInfo277 GORGINFO;
    gED277DepositTerms GED277DEPOSITTERMS;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE; // the code as received, kept whole
};
// ED280: a notice that a message was received.
struct gED280 {
    TQ_ED2XX_HEAD;
    cstring<12> EDCREATIONTIME;
    cstring<12> ORGBIC;
    cstring<255> SZORGBIC;
    cstring<12> BICPBR;
    cstring<255> SZBICPBR;
    cstring<301> NAMECLIENT;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE; // the code as received, kept whole
};

#undef TQ_ED2XX_HEAD

const EdTable& tED202();
const EdTable& tED203();
const EdTable& tED210();
const EdTable& tED214();
const EdTable& tED218();
const EdTable& tED240();
const EdTable& tED242();
const EdTable& tED243_v2();
const EdTable& tED244_v2();
const EdTable& tED274();
const EdTable& tED275();
const EdTable& tED276();
const EdTable& tED277();
const EdTable& tED280();
const EdTable& tEDFieldList(const char* name); // "EDFieldList", "EDReestrFieldList"
const EdTable& tEDDefineRequestInfo_v2();
const EdTable& tEDDefineAnswerInfo_v2();

// ---- Writers (level 0: a whole file with its declaration; 2: an item of a packet) ---------
// Each replaces the buffer's text, sets the record's namespace to ours and gives 1.
int mED202_2_XML(cUFEBC& u, std::string& buf, int level, gED202& r);
int mED203_2_XML(cUFEBC& u, std::string& buf, int level, gED203& r);
int mED204_2_XML(cUFEBC& u, std::string& buf, int level, gED204& r);
int mED210_2_XML(cUFEBC& u, std::string& buf, int level, gED210& r);
int mED214_2_XML(cUFEBC& u, std::string& buf, int level, gED214& r);
int mED218_2_XML(cUFEBC& u, std::string& buf, int level, gED218& r);
int mED240_2_XML(cUFEBC& u, std::string& buf, int level, gED240& r);
int mED242_2_XML(cUFEBC& u, std::string& buf, int level, gED242& r);
int mED243_2_XML(cUFEBC& u, std::string& buf, int level, gED243_v2& r);
int mED244_2_XML(cUFEBC& u, std::string& buf, int level, gED244_v2& r);
int mED274_2_XML(cUFEBC& u, std::string& buf, int level, gED274& r);
int mED275_2_XML(cUFEBC& u, std::string& buf, int level, gED275& r);
int mED276_2_XML(cUFEBC& u, std::string& buf, int level, gED276& r);
// The blocks of the clarifications, at `indent` (the root's level + 2); 0.
int mEDDefineRequestInfo_2_XML(cUFEBC& u, const gEDDefineRequestInfo_v2& g, int indent,
                               std::string& buf);
int mEDDefineAnswerInfo_2_XML(cUFEBC& u, const gEDDefineAnswerInfo_v2& g, int indent,
                              std::string& buf);

// The ED277 print ("ED277 Извещение о привлечении Банком России денежных средств в депозит
// овернайт"): the pages, and the print through the printer choice and the preview (0).
report::Report mPrintED277Pages(cUFEBC& u, const gED277& r);
int mPrintED277(cUFEBC& u, const gED277& r);

// Registers the ED2xx types (tables, readers, writers, loaders of the received notices,
// views) and the write and create slots of ED204.
void registerUfebsInfoED2xx();

} // namespace tq
