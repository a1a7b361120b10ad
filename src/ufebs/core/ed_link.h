// The answer linking of the outgoing types: each message of the day the bank sent is marked with
// the answer that refers to it, by the answer rules of its type's policy (EdPolicy::answers).
//
// Every answer list is read once per linking into an index on the referenced key (number, date
// and author, the author compared as text), so a day of many requests and many answers links in
// one pass over each list, never a scan of the answers per request.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>

namespace tq {

class cUFEBC;
struct EdType;
struct EdTable;
struct EdField;

// The reply group of an outgoing message.
struct gReply {
    int32_t TYPE = 0; // the answering type's number, 0 none
    cstring<255> ANNOTATION;
    gEDRef GEDREF;
};
// The reply with the number of messages and their total (ED203).
struct gReplyCounts {
    int32_t TYPE = 0;
    int32_t QUANTITYED = 0;
    edsum SUM;
    cstring<255> ANNOTATION;
    gEDRef GEDREF;
};

// Links the day's messages of the type by its answer rules: 0 (also when the type has no rules
// or no reply group).
int edLinkFrame(cUFEBC& u, const EdType& t);

// The row of a table whose member is `label` ("GINITIALED"), nullptr none.
const EdField* edFieldNamed(const EdTable& t, const char* label);

} // namespace tq
