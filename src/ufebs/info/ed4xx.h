// The deposit and credit messages: ED408 processing result (cED408), ED421 credit application
// and ED422 credit terms (cED421, cED422), ED431 deposit application and ED432 deposit
// counter-application (cED431, cED432), with their prints.
#pragma once

#include "platform/decimal.h"
#include "platform/fixed_text.h"
#include "platform/report.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;

struct gED408 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<160> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<160> SZEDRECEIVER;
    int32_t RECEIPTDATE = 0;
    int32_t RECEIPTTIME = 0;
    cstring<4> RESULTCODE;
    cstring<255> SZRESULTCODE;
    cstring<6> CTRLCODE;
    cstring<255> SZCTRLCODE;
    cstring<151> ANNOTATION;
    cstring<1025> DETAILINFO;
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    gSigValue GSIGVALUE; // as read, kept whole
    cstring<31> XMLNS;
    gEDRef GEDREFPACKETID;
    // The schema's own attributes: the time the message was made (required) and the kind of
    // operation (kept as read).
    int32_t EDTIME = 0;
    cstring<2> OPERATIONTYPE;
};

struct tqGuarantee {
    cstring<21> AGREEMENTNUMBER;
    int32_t AGREEMENTDATE = 0;
    cstring<513> GUARANTORNAME;
};
struct gCreditOpTerms {
    cstring<21> REQNUM;
    cstring<31> REQDATETIME;
    int32_t CREDITCONSDATE = 0;
    cstring<11> CREDITCONSNO;
    int32_t CREDITOPDATE = 0;
    cstring<4> CREDITOPMETHOD;
    cstring<64> SZCREDITOPMETHOD;
    int32_t GRANTDATE = 0;
    cstring<7> REQCREDTERM;
    edsum APPLICATIONSUM;
    cstring<21> WIDEAPPLICATIONRATE;
    cstring<11> CREDITNUM;
    int32_t CREDITDATE = 0;
    cstring<4> ISPARTABLE;
    cstring<4> SZISPARTABLE;
    cstring<4> ISTRANCCUT;
    cstring<4> SZISTRANCCUT;
    cstring<11> BIC;
    cstring<31> CORRACC;
    cstring<21> ORGREGNUM;
    cstring<21> DEPOCODE;
    cstring<21> DEPOACCOUNT;
    cstring<21> DEPOPARTITION;
    cstring<4> ASSETTYPE;
    cstring<128> SZASSETTYPE;
    cstring<513> DEPONAME;
    cstring<161> ORGNAME;
    std::vector<tqGuarantee> PQGUARANTEE;
};
struct gED421 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<255> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<255> SZEDRECEIVER;
    int32_t EDTIME = 0;
    gCreditOpTerms GCREDITOPTERMS;
    gFilePos GFILEPOS;
    gSigValue GSIGVALUE;
    cstring<31> XMLNS;
};
struct gCreditTerms {
    int32_t CREDITOPDATE = 0;
    edsum APPLICATIONSUM;
    int32_t GRANTDATE = 0;
    cstring<11> REQCREDTERM;
    cstring<6> APPLICATIONRATE;
    cstring<21> ORGREGNUM;
    cstring<21> CORRACC;
    cstring<11> BIC;
};
struct gED422 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<255> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<255> SZEDRECEIVER;
    int32_t EDTIME = 0;
    cstring<31> OPPREQNUM;
    cstring<4> OPRC;
    cstring<255> SZOPRC;
    gCreditTerms GCREDITTERMS;
    gEDRef GEDREFID;
    gED421 GED421;
    gFilePos GFILEPOS;
    gSigValue GSIGVALUE;
    cstring<31> XMLNS;
};

struct gDepositOpTerms {
    cstring<21> REQNUM;
    cstring<31> REQDATETIME;
    int32_t DEPOSITCONSDATE = 0;
    cstring<11> DEPOSITCONSNO;
    int32_t DEPOSITOPDATE = 0;
    cstring<4> DEPOSITOPMETHOD;
    cstring<128> SZDEPOSITOPMETHOD;
    cstring<6> DEPOSITOPKIND;
    cstring<64> SZDEPOSITOPKIND;
    int32_t ATTRACTDATE = 0;
    int32_t RETURNDATE = 0;
    edsum APPLICATIONSUM;
    cstring<11> WIDEAPPLICATIONRATE;
    cstring<21> ORGREGNUM;
    cstring<161> ORGNAME;
};
struct gED431 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    int32_t EDTIME = 0;
    gDepositOpTerms GDEPOSITOPTERMS;
    gFilePos GFILEPOS;
    gSigValue GSIGVALUE;
    cstring<31> XMLNS;
};
struct gDepositTerms {
    int32_t DEPOSITOPDATE = 0;
    edsum APPLICATIONSUM;
    int32_t ATTRACTDATE = 0;
    int32_t RETURNDATE = 0;
    edsum APPLICATIONRATE; // percent with two places (the XML carries hundredths)
    cstring<31> DEPOSITACC;
    cstring<11> ACCBIC;
    cstring<21> ORGREGNUM;
    cstring<21> CORRACC;
    cstring<10> BIC;
    cstring<161> ORGNAME;
};
struct gED432 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    int32_t EDTIME = 0;
    cstring<21> OPPREQNUM;
    cstring<4> OPRC;
    cstring<64> SZOPRC;
    gDepositTerms GDEPOSITTERMS;
    gEDRef GEDREFID;
    gED431 GED431;
    gFilePos GFILEPOS;
    gSigValue GSIGVALUE;
    cstring<31> XMLNS;
};

const EdTable& tED408();
const EdTable& tED421();
const EdTable& tED422();
const EdTable& tED431();
const EdTable& tED432();

// ED408 and ED431 are written line by line in their own layout (a whole file, attributes one
// a line); 1.
int mED408_2_XML(std::string& buf, const gED408& r);
int mED431_2_XML(std::string& buf, const gED431& r);

// cED431's lookups: the condition's display text from the deposit lists (1 found, 0 not: the
// text empty) and the method's text ("американский" ... or the code itself).
int mGetDepositOpKindText(cUFEBC& u, std::string_view code, std::string& text);
int mGetDepositOpMethodText(std::string_view code, std::string& text);
// The defaults of a new application (the dialog's mode 1).
void mED431Defaults(cUFEBC& u, gED431& r);

// The prints: the pages, then the print through the printer choice and the preview (0).
report::Report mPrintED431Pages(cUFEBC& u, const gED431& r);
report::Report mPrintED432Pages(cUFEBC& u, const gED432& r);
int mPrintED431(cUFEBC& u, const gED431& r);
int mPrintED432(cUFEBC& u, const gED432& r);

void registerUfebsInfoED4xx();

} // namespace tq
