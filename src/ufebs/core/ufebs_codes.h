// Records of the code tables the UFEBS object holds: code lists with their texts, ED type
// names and deposit operation kinds. The code-table library fills them (registered filler).
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
struct tqCTT; // an entry of an ED108's register (the payments library)

struct tqListCode {
    cstring<31> SZTYPE;
    cstring<31> SZCODE;
    cstring<255> SZDESC;
    cstring<1024> SZFULLDESC;
};
TQ_RECORD(tqListCode, TQ_FIELD(SZTYPE), TQ_FIELD(SZCODE), TQ_FIELD(SZDESC), TQ_FIELD(SZFULLDESC))

struct tqEDType {
    cstring<31> SZTYPE;
    cstring<128> SZNAME;
    int32_t FLAG = 0;
};
TQ_RECORD(tqEDType, TQ_FIELD(SZTYPE), TQ_FIELD(SZNAME), TQ_FIELD(FLAG))
// The row of the type named `type` in a list of type names, or nullptr.
const tqEDType* edTypeRow(const Queue<tqEDType>& list, std::string_view type);

struct tqDepositOpKind {
    cstring<31> SZCODE;
    cstring<64> SZCODENAME;
    cstring<255> SZDATEATTACT;  // the day the deposit is placed
    cstring<255> SZRETURNSROK;  // the day it is returned
    cstring<255> SZDEPOSITSROK; // its term
    cstring<255> SZSHORTDESC;
};
TQ_RECORD(tqDepositOpKind, TQ_FIELD(SZCODE), TQ_FIELD(SZCODENAME), TQ_FIELD(SZDATEATTACT),
          TQ_FIELD(SZRETURNSROK), TQ_FIELD(SZDEPOSITSROK), TQ_FIELD(SZSHORTDESC))

// What a caller hands the window "Создание запроса" (the request group): the type to make and,
// as the window leaves them, the number, date and author of the head; for an ED243 the payment
// asked about and its details. FLOCK keeps the window on the requested type.
// The second version's request takes the payment's details from GEDDEFINEREQUESTINFO_V2, its
// tax numbers and departmental fields, and the bank asked (EDRECEIVER, when set).
struct gEDDefineRequestInfoV2Req {
    int32_t ACCDOCDATE = 0;
    cstring<11> ACCDOCNO;
    cstring<21> PAYERACC;
    cstring<21> PAYEEACC;
    edsum SUM;
    cstring<255> PAYERNAME;
    cstring<255> PAYEENAME;
};
struct gTestEDParams {
    cstring<31> SZTYPE; // "ED203"
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    gEDRef GEDREFID;
    int32_t FLOCK = 0;
    cstring<17> PAYERINN, PAYEEINN, PAYERKPP, PAYEEKPP;
    gDepartmentalInfo GDI;
    gEDDefineRequestInfo GEDDEFINEREQUESTINFO;
    gEDDefineRequestInfoV2Req GEDDEFINEREQUESTINFO_V2;
    // The second version's request about an ED108: the payment's register of transfers, the
    // payment's own list (not a copy; it outlives the window the request opens).
    const std::vector<tqCTT>* PQCREDITTRANSFERTRANSACTIONINFO = nullptr;
};

// What the code-table library offers the UFEBS object (registered at start-up).
struct UfebsCodeTables {
    void (*fillListCode)(cUFEBC& u) = nullptr;
    void (*fillEDType)(cUFEBC& u) = nullptr;
    void (*fillDepositOpKinds)(cUFEBC& u) = nullptr;
    // The window that makes test messages in the test circuit: non-zero when one was made.
    int (*selectTestED)(cUFEBC& u, gTestEDParams& params) = nullptr;
};
void registerUfebsCodeTables(const UfebsCodeTables& t);
const UfebsCodeTables& ufebsCodeTables();

} // namespace tq
