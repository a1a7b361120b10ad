// The answers of the Bank of Russia that the day and the payment lists read: ED201 control
// results, ED204 recalls, ED205 status notices, ED206 debit and credit confirmations, ED207
// group notices, ED211 statements, and the probe ED999 with its writer. Each type is one
// record and one field table; registerUfebsAnswers() puts them into the type registry with
// their readers and day loaders.
#pragma once

#include "platform/compact_text.h"
#include "platform/fixed_text.h"
#include "platform/shared_text.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;

struct gED201 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<6> CTRLCODE;
    cstring<21> CTRLTIME;
    cstring<151> ANNOTATION;
    cstring<512> ERRORDIAGNOSTIC;
    cstring<151> MSGID;
    gSigValue GSIGVALUE;
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    int32_t LCTRLDATE = 0;
    int32_t LCTRLTIME = 0;
};

struct gED204 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<3> CODE;
    cstring<64> SZCODE;
    gSigValue GSIGVALUE;
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    gReply GREPLY; // the answer the day's linking found
};

struct gED205 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<11> STATUSSTATECODE;
    stext<255> SZSTATUS; // the code's text, shared by every notice with the code
    edsum BALANCE;
    cstring<6> CTRLCODE;
    int32_t CTRLDATE = 0;
    int32_t CTRLTIME = 0;
    int32_t SESSIONID = 0;
    cstring<151> ANNOTATION;
    cstring<255> ERRORDIAGNOSTIC;
    gSigValue GSIGVALUE;
    gEDRef GINITIALED;
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    int32_t REQSETTLEMENTDATE = 0;
    gUnsatisfiedConditions GUNSATISFIEDCONDITIONS; // why the payment waits in a queue
    gCancellationDetails GCANCELLATIONDETAILS;
    gPartialPaymentInfo GPARTIALPAYMENTINFO;
    gSession GSESSION;
    cstring<4> SZSESSIONID;
    cstring<31> SZCTRLTIME;
};

struct gED206 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<21> ACC;
    cstring<10> BICCORR;
    edsum SUM;
    int32_t TRANSDATE = 0;
    int32_t TRANSTIME = 0;
    cstring<21> CORRACC;
    int32_t DC = 0;
    cstring<3> VDKCODE;
    cstring<3> PAYTKIND;
    stext<31> SZPAYTKIND; // the code's text, shared by every confirmation with the code
    cstring<11> ACTUALRECEIVER;
    cstring<4> SESSIONID;
    gAccDoc GACCDOC;
    gEDRef GEDREFID;
    int32_t LSESSIONID = 0;
    gSigValue GSIGVALUE;
    gFilePos GFILEPOS;
    ctext<31> SZTRIP;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<4> SYSTEMCODE;
    stext<31> SZSYSTEMCODE; // as SZPAYTKIND
    edsum VDKSUM;
    gProcessingDetails GPROCESSINGDETAILS; // its session is the run when SessionID is absent
};

struct gED207 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<5> STATUSCODE;
    cstring<64> SZSTATUSCODE;
    int32_t QUANTITYED = 0;
    edsum SUM;
    int32_t EDDAYNO = 0;
    int32_t MESSAGENO = 0;
    gPartInfo GPARTINFO;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
    std::vector<tqEDInfo> PQEDINFO; // the EDInfo entries whose Sum is not 0
};

struct gED211 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    int32_t ABSTRACTKIND = 0;
    cstring<31> SZABSTRACTKIND;
    int32_t INQUIRYSESSION = 0;
    cstring<21> ACC;
    edsum ENTERBAL;
    edsum DEBETSUM;
    edsum CREDITSUM;
    edsum OUTBAL;
    edsum RESERVEDSUM;
    edsum CREDITLIMITSUM;
    cstring<11> BIC;
    int32_t ENDTIME = 0;   // when the statement was formed, in the day's local time
    int32_t BEGINTIME = 0; // the same shift from UTC
    int32_t ABSTRACTDATE = 0;
    int32_t TRANSDATE = 0;
    int32_t LASTMOVETDATE = 0;
    edsum RTGSUNCONFIRMEDED; // the values as written, not kopecks
    edsum RTGSTULIQUIDITY;
    cstring<4> RTGSREDISTLIQUIDCODE;
    edsum ARRESTSUM;
    gPartInfo GPARTINFO;
    gEDRef GINITIALED;
    gSigValue GSIGVALUE;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<4> SZINQUIRYSESSION;          // the session as written ("01")
    std::vector<tqTransInfo> PQTRANSINFO; // the TransInfo entries with a BICCorr
};

// The ED201 that answers a probe.
struct gReply999 {
    int32_t EDTYPE = 0;
    cstring<6> CTRLCODE;
    int32_t CTRLTIME = 0;
    cstring<151> ANNOTATION;
    gEDRef GEDREF;
};

struct gED999 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    gReply999 GREPLY;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
    cstring<31> CREATIONDATETIME;
};

// The answers a day keeps by the ten thousand: plain records but for their code's text.
template <> struct EdRelocatable<gED201> : std::true_type {};
template <> struct EdRelocatable<gED204> : std::true_type {};
template <> struct EdRelocatable<gED205> : std::true_type {};
template <> struct EdRelocatable<gED206> : std::true_type {};
template <> struct EdRelocatable<gED999> : std::true_type {};

const EdTable& tED201();
const EdTable& tED204();
const EdTable& tED205();
const EdTable& tED206();
const EdTable& tED207();
const EdTable& tED211();
const EdTable& tED999();

// The probe's writer: the message at `level` (0: a whole file with its declaration) replaces
// the buffer; the record's namespace becomes ours. 1.
int mED999_2_XML(cUFEBC& u, std::string& buf, int level, gED999& r);
// "Просмотр ED999" in a mode: in modes 1 and 3 an empty file name becomes the day folder +
// "ED999_" + the day + "_" + EDNo as nine digits + ".xml"; mode 3 opens nothing and gives 1.
int mViewED999(cUFEBC& u, gED999& r, int mode);
// Links every loaded probe to the first ED201 that refers to it (cleared when none). 0.
int mLinkAnswersED999(cUFEBC& u);

// Registers the answer types with their readers and day loaders (date check, duplicate rule,
// the day list; ED207 and ED211 also fill PQEDINFO and PQTRANSINFO).
void registerUfebsAnswers();

} // namespace tq
