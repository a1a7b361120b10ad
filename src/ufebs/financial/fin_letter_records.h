// The letters and reports of the financial-messaging service: ED501 (a free-format letter that
// carries a document in a format agreed between two participants), ED510 (the register of the
// paid services) and ED511 (the report on the services and their fee).
//
// The decoded document and attachment of a letter are value members: a record owns its bytes,
// a copy copies them and releasing the record lets them go.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

struct EdTable;

// The answer linked to a letter: an ED508 of the service or an ED201 control result.
struct gReply501 {
    int32_t TYPE = 0; // 508, 201; 0 none
    cstring<255> ANNOTATION;
    int32_t CTRLTIME = 0;
    gEDRef GEDREF;
};

struct gED501 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<255> SZEDAUTHOR;
    cstring<11> ACTUALRECEIVER;
    cstring<255> SZACTUALRECEIVER;
    // The first bytes of the decoded document and attachment, for lists.
    cstring<255> SZPROPRIETORYDOCUMENT;
    cstring<255> SZPROPRIETORYATTACHMENT;
    gEDRef GINITIALED;
    gReply501 GREPLY;
    gFilePos GFILEPOS;
    // The decoded document and attachment, byte for byte (empty: none).
    std::string PROPRIETORYDOCUMENT;
    std::string PROPRIETORYATTACHMENT;
    cstring<2> SZNULL;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
};

// ---- ED510 -----------------------------------------------------------------------------------
struct tqPayServicesCode {
    cstring<4> SERVICESCODE;
    cstring<255> SZSERVICESCODE;
    cstring<15> RECEIVERSWIFTBIC;
    cstring<255> SZRECEIVERSWIFTBIC;
    int32_t SERVICESDATE = 0;
    int32_t SERVICESQUANTITY = 0;
    edsum SERVICESRATE;
    edsum SUM;
};

struct gED510 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    cstring<15> REGISTERNO;
    int32_t TOTALSERVICESQUANTITY = 0;
    edsum TOTALSUM;
    std::vector<tqPayServicesCode> PQPAYSERVICESCODELIST;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
};

// ---- ED511 -----------------------------------------------------------------------------------
struct gED511 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    int32_t SERVICESBEGINDATE = 0;
    int32_t SERVICESENDDATE = 0;
    cstring<11> BIC;
    cstring<255> SZBIC;
    cstring<14> INN;
    cstring<11> KPP;
    cstring<31> PAYEEPERSONALACC;
    edsum CHARGEDSUM;
    edsum PREPAYMENTSUM;
    edsum OVERPAYMENTSUM;
    edsum SUM;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    cstring<255> SIGVALUE;
};

const EdTable& tED501();
const EdTable& tED510();
const EdTable& tED511();

} // namespace tq
