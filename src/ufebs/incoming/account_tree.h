// AccountTree: the account summary of the day tree (PQACC): one node per client account with
// the day's debit and credit, and below it one row per payment with the counterparty.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <vector>

namespace tq {

struct tqTreeRow;

struct tqACC {
    cstring<31> SZACC;
    int32_t LEVEL = 0; // the tree level; negative for a collapsed node
    int32_t LSTYLE1 = 0;
    edsum DEBET;
    int32_t LSTYLE2 = 0;
    edsum CREDIT;
    int32_t LSTYLE3 = 0;
    cstring<255> SZCLIENNAME;
    int32_t LSTYLE5 = 0;
    cstring<31> SZTRIP;
    int32_t LSTYLE4 = 0;
    cstring<255> SZDEST; // purpose of payment
    int32_t LSTYLE6 = 0;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<31> KEY1;
    int32_t KEY2 = 0;
    int32_t ID_CLIENT = 0;
};
TQ_RECORD(tqACC, TQ_FIELD(SZACC), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE1), TQ_FIELD(DEBET),
          TQ_FIELD(LSTYLE2), TQ_FIELD(CREDIT), TQ_FIELD(LSTYLE3), TQ_FIELD(SZCLIENNAME),
          TQ_FIELD(LSTYLE5), TQ_FIELD(SZTRIP), TQ_FIELD(LSTYLE4), TQ_FIELD(SZDEST),
          TQ_FIELD(LSTYLE6), TQ_FIELD(EDNO), TQ_FIELD(EDDATE).asKind(Kind::Date),
          TQ_FIELD(EDAUTHOR), TQ_FIELD(KEY1), TQ_FIELD(KEY2), TQ_FIELD(ID_CLIENT))

class AccountTree {
public:
    // cUFEBC.mBuildAccountTree: PQACC rebuilt from the day tree's rows (single payments at
    // level 3 with a client account), sorted by KEY1, KEY2, DEBET, CREDIT. 0.
    static int mBuildAccountTree(const std::vector<tqTreeRow>& pqu, Queue<tqACC>& pqacc);
    // The grouping key of a client account: its control key (9th character) replaced by "0",
    // followed by that character.
    static std::string groupKey(std::string_view account);
};

} // namespace tq
