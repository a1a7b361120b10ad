// Records of the code tables the UFEBS object holds: code lists with their texts, ED type
// names and deposit operation kinds. The code-table library fills them (registered filler).
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

class cUFEBC;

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

// What the workplace hands the test-message window: the message type preset by the caller.
struct gTestEDParams {
    cstring<31> SZTYPE; // "ED203"
    int32_t FLOCK = 0;  // 1: the preset type cannot be changed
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
