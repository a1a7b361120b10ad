// Records of the service messages this library reads and files: ED208 status information,
// ED209 exchange-mode notice with the stop list, ED213 acceptance request, ED215 payment-field
// copies and ED245 report of service-information messages.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <vector>

namespace tq {

// The namespace of a SigValue element that a type passes over (its code is not kept).
struct gSigPassed {
    cstring<128> XMLNS;
};

struct gED208 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<2> RESULTCODE;
    cstring<255> SZRESULTCODE;
    cstring<6> CTRLCODE;
    cstring<255> SZCTRLCODE;
    cstring<151> ANNOTATION;
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigPassed SIGSKIP;
};

struct gED209 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<5> OPERATINGMODECODE;
    cstring<128> SZOPERATINGMODECODE;
    int32_t BEGINDATE = 0;
    int32_t ENDDATE = 0;
    cstring<11> BIC;
    cstring<255> SZBANKNAME;
    cstring<15> UIS;
    cstring<27> ACC;
    cstring<3> STOPPAGEREASON;
    cstring<301> ANNOTATION;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigPassed SIGSKIP;
};

struct gED213 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<255> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<255> SZEDRECEIVER;
    cstring<255> SZCLIENT;
    edsum RSUM;
    gFilePos GFILEPOS;
    cstring<255> SIGVALUE;
    cstring<31> XMLNS;
    EdAny GED103; // the payment request inside, in the record of its type
    gSigValue GSIGVALUE;
};

struct gED215 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    int32_t STATUSCODE = 0;
    cstring<64> SZSTATUSCODE;
    int32_t QUANTITYED = 0;
    edsum SUM;
    gPartInfo GPARTINFO;
    gEDRef GINITIALED;
    gFilePos GFILEPOS;
    cstring<255> SIGVALUE;
    cstring<31> XMLNS;
    int32_t FSKIP = 0;
    cstring<3> STATUSSTATECODE;
    cstring<255> SZSTATUSSTATECODE;
    std::vector<tqEDCopy> PQEDCOPY; // the copies that hold a payment message
    gSigPassed SIGSKIP;
};

// ED245: the report of service-information messages, grouped by type and direction.
struct tqIMInfo {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    gEDRef GREFPACKETEID;
    gEDRef GREFED273;
};
struct tqIMGroupInfo {
    cstring<101> EDTYPENO;
    cstring<6> RECEIVERTYPECODE;
    cstring<64> SZRECEIVERTYPECODE;
    cstring<11> IMGROUPQUANTITY;
    std::vector<tqIMInfo> PQIMINFO;
};
struct gED245 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<11> IMQUANTITY;
    std::vector<tqIMGroupInfo> PQIMGROUPINFO;
    gFilePos GFILEPOS;
    cstring<255> SIGVALUE;
    cstring<31> XMLNS;
    int32_t FSKIP = 0;
    gSigPassed SIGSKIP;
};

const EdTable& tED208();
const EdTable& tED209();
const EdTable& tED213();
const EdTable& tED215();
const EdTable& tED245();
const EdTable& tStopBESP();

} // namespace tq
