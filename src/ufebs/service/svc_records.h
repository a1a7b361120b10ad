// The service messages of the statements and clarifications share: ED217 intraday credit,
// ED219 report, ED220 request for messages, ED221 account information with copies, ED222 cash
// notice, ED241 message information, ED243 and ED244 of the first format, ED273 package of
// presented payments, ED318 and ED319, ED330, ED333, ED373 and ED374 of the urgent payment
// system. Each type is one record and one field table; the rows of a message's nested lists
// stay inside its record (value members), each carrying the key of its message, so the day's
// lists of credit operations, copies, requisites and participants are read from the messages
// themselves and never mix two messages of one packet.
//
// The requests the bank writes (ED218, ED240, ED242, ED243 and ED244 of the second format,
// ED274, ED275, ED276) are declared with their writers in ufebs/info/ed2xx.h; this library
// gives them their loaders, windows and linkings.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/workplace/workplace_lists.h"

#include <cstdint>
#include <vector>

namespace tq {

// ---- ED217 ------------------------------------------------------------------------------------
struct tqAccDocInfo {
    cstring<11> ACCDOCNO;
    int32_t ACCDOCDATE = 0;
    edsum SUM;
    cstring<11> CASHDOCNO;
    cstring<3> PAYTKIND;
    cstring<31> SZPAYTKIND;
    gFilePos GFILEPOS;
    int32_t ID_CREDITINFO = 0;
    gEDRef GMSG;
};
struct tqCreditInfo {
    cstring<3> SESSIONID;
    cstring<3> CREDITOPERATION;
    cstring<64> SZCREDITOPERATION;
    edsum CREDITLIMIT;
    int32_t ENDTIME = 0;
    edsum DEBTBEFORE;
    edsum DEBTAFTER;
    gFilePos GFILEPOS;
    gEDRef GEDREFID;
    int32_t ID = 0;
    gEDRef GMSG;
    // The documents of this operation as read; the message moves them to its document list.
    std::vector<tqAccDocInfo> ACCDOCS;
};
struct gED217 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    int32_t INFODATE = 0;
    cstring<11> BIC;
    cstring<27> CORRESPACC;
    gPartInfo GPARTINFO;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    gSigValue GSIGVALUE;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    std::vector<tqCreditInfo> PQCREDITINFO;
    std::vector<tqAccDocInfo> PQACCDOCINFO;
};

// ---- ED219 ------------------------------------------------------------------------------------
struct gED219 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<11> REPORTID;
    int32_t REPORTDATE = 0;
    cstring<64> SZDESC;
    gPartInfo GPARTINFO;
    gEDRef GINITIALED;
    gSigValue GSIGVALUE;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    // The report text's first and last position in the parsed file (1-based; 0 none).
    int32_t P_PTR1 = 0;
    int32_t P_PTR2 = 0;
    int32_t FSKIP = 0;
    // A short report's text, which the parsed file gives no place for; a long one is read from
    // the file by its place.
    cstring<255> REPORTSHORT;
};

// ---- ED220 ------------------------------------------------------------------------------------
struct gED220 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<3> INQUIRYPERIODCODE;
    cstring<64> SZINQUIRYPERIODCODE;
    cstring<3> EDTYPECODE;
    cstring<64> SZEDTYPECODE;
    int32_t INQUIRYDATE = 0;
    gReply GREPLY;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    int32_t FSKIP = 0;
};

// ---- ED221 ------------------------------------------------------------------------------------
struct gED221 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<27> ACC;
    int32_t ABSTRACTDATE = 0;
    int32_t ENDTIME = 0;
    int32_t TRANSDATE = 0;
    edsum ENTERBAL;
    int32_t CREDITQUANTITY = 0;
    edsum CREDITSUM;
    int32_t DEBETQUANTITY = 0;
    edsum DEBETSUM;
    edsum OUTBAL;
    edsum CREDITLIMITSUM;
    edsum RESERVEDSUM;
    int32_t EXCLUDEDEDQUANTITY = 0;
    edsum EXCLUDEDEDSUM;
    gPartInfo GPARTINFO;
    gEDRef GINITIALED;
    gSigValue GSIGVALUE;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    int32_t FSKIP = 0;
    std::vector<tqEDCopy> PQEDCOPY;
    std::vector<tqEDCopyBrf> PQEDCOPYBRF;
};

// ---- ED222 ------------------------------------------------------------------------------------
struct gED222 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<11> BIC;
    cstring<64> SZBANKNAME;
    cstring<11> CASHDOCNO;
    int32_t CASHDOCDATE = 0;
    cstring<21> CASHACC;
    cstring<2> CASHDC;
    edsum SUM;
    cstring<21> CORRACC;
    cstring<4> SESSIONID;
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    gSigValue GSIGVALUE;
    cstring<31> XMLNS;
    cstring<211> REFDOCINFO;
    gSession GSESSION;
    gEDRef GINITIALED;
};

// ---- ED241 ------------------------------------------------------------------------------------
struct tqEDRequisiteRow {
    tqEDRequisiteList R;
    gEDRef GMSG;
};
struct gED241 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    gPartInfo GPARTINFO;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    gSigValue GSIGVALUE;
    cstring<31> XMLNS;
    int32_t FSKIP = 0;
    std::vector<tqEDRequisiteList> PQEDREQUISITELIST;
};

// ---- ED243 and ED244 of the first format ---------------------------------------------------
struct gED243 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<31> SZOPER;
    cstring<255> SZBANK;
    cstring<3> EDDEFINEREQUESTCODE;
    cstring<255> SZEDDEFINEREQUESTCODE;
    gEDRef GORIGINALEPD;
    gEDDefineRequestInfo GEDDEFINEREQUESTINFO;
    gFilePos GFILEPOS;
    gReply GREPLY;
    gSigValue GSIGVALUE;
    cstring<31> XMLNS;
    int32_t FSKIP = 0;
    int32_t FINOUT = 0;
};
struct gED244 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<31> SZOPER;
    cstring<255> SZBANK;
    cstring<3> EDDEFINEREQUESTCODE;
    cstring<255> SZEDDEFINEREQUESTCODE;
    cstring<3> EDDEFINEANSWERCODE;
    cstring<255> SZEDDEFINEANSWERCODE;
    gEDRef GORIGINALEPD;
    gEDDefineAnswerInfo GEDDEFINEANSWERINFO;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    gReply GREPLY;
    gSigValue GSIGVALUE;
    cstring<31> XMLNS;
    int32_t FSKIP = 0;
    int32_t FINOUT = 0;
};

// ---- ED273 ------------------------------------------------------------------------------------
struct gED273 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<255> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<255> SZEDRECEIVER;
    gFilePos GFILEPOS;
    gReply GREPLY;
    gSigValue GSIGVALUE;
    cstring<31> XMLNS;
    int32_t FSKIP = 0;
    EdAny ITEM; // the reader's scratch: the payment element being read
    // The payments the package carries, as rows of the day's payment list (their parent the
    // package, each holding its message).
    std::vector<tqED1__> PAYMENTS;
};

// ---- ED318 and ED319: identity only ---------------------------------------------------------
struct gED318 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
};
using gED319 = gED318;

// ---- ED330, ED333, ED373 ----------------------------------------------------------------------
struct gED330 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<7> SYSTEMRS;
    gPartInfo GPARTINFO;
    cstring<2000> CORRECTIONDESCRIPTION;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};
struct gED333 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<4> PROCESSCODE;
    cstring<255> PROCESSDESCRIPTION;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};
struct gED373 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<3> DICTIONREQUEST;
    cstring<31> SZDICTIONREQUEST;
    gReply GREPLY;
    cstring<3> TUCODE;
    cstring<31> SZTUCODE;
    cstring<3> PARTICIPATION;
    cstring<31> SZPARTICIPATION;
    cstring<11> OURBIC;
    cstring<11> BIC;
    cstring<3> REGISTRATIONMODE;
    cstring<31> SZREGISTRATIONMODE;
    cstring<3> MEMBERTYPE;
    cstring<31> SZMEMBERTYPE;
    cstring<3> DISCONNECTIONMODE;
    cstring<31> SZDISCONNECTIONMODE;
    cstring<3> STOPPAGEMODE;
    cstring<31> SZSTOPPAGEMODE;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

// ---- ED374 ------------------------------------------------------------------------------------
// The rows of the five lists; ID numbers a row within its kind and message (1, 2 ...),
// ID_PARENT names the row it belongs to, GMSG the message.
struct tqTUInfo {
    cstring<3> TUCODE;
    cstring<2> PARTICIPATION;
    cstring<64> SZPARTICIPATION;
    cstring<161> NAME;
    int32_t ID_PARENT = 0;
    int32_t ID = 0;
    int32_t ID_FILE = 0;
    gEDRef GMSG;
    std::vector<tqCustomerInfo> CUSTOMERS;
};
struct gED374 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<2> DICTIONMODE;
    cstring<128> SZDICTIONMODE;
    gPartInfo GPARTINFO;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    gSigValue GSIGVALUE;
    cstring<31> XMLNS;
    int32_t ID = 0;
    std::vector<tqTUInfo> PQTUINFO; // the offices, each with its participants
};

const EdTable& tED217();
const EdTable& tED219();
const EdTable& tED220();
const EdTable& tED221();
const EdTable& tED222();
const EdTable& tED241();
const EdTable& tED243();
const EdTable& tED244();
const EdTable& tED273();
const EdTable& tED318();
const EdTable& tED319();
const EdTable& tED330();
const EdTable& tED333();
const EdTable& tED373();
const EdTable& tED374();

} // namespace tq
