// One row of the RFC 1321 self-test of the digest arithmetic, and the test run that fills
// the rows (the self-test window shows them).
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

namespace tq {

struct gMD5TestRow {
    cstring<255> SZBUFF;
    string<32> SZMD5_EXPECTED;
    string<32> SZMD5_CALCULATED;
    cstring<31> SZREZULT;
};
TQ_RECORD(gMD5TestRow, TQ_FIELD(SZBUFF).name("Buffer"),
          TQ_FIELD(SZMD5_EXPECTED).name("MD5 expected"),
          TQ_FIELD(SZMD5_CALCULATED).name("MD5 calculated"), TQ_FIELD(SZREZULT).name("Rezult"))

// Empties the queue, adds the seven texts of the RFC 1321 test suite with their expected
// digests, computes each and writes "OK!" or "Not equal". Returns 0.
int mTestRFC1321(Queue<gMD5TestRow>& qMD5Test);

} // namespace tq
