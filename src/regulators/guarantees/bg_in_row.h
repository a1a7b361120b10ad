// A row of a received guarantee archive's file list (PQFNS): one file of a customs member or
// one sent record a notice answers, classified and with its parsed values.
#pragma once

#include "exchange/core/exd_receipt_groups.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/fixed_text.h"
#include "platform/heap_text_field.h"
#include "platform/record.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tq::modules::guarantees {

struct tqBgInRow {
    cstring<255> STR;  // the file's name (notices: the OKUD of the sent record)
    int32_t LEVEL = 0; // 1 folder or archive, 2 file
    cstring<255> STR1; // kind-specific: OKUD, archive name, signature check result
    cstring<31> SZDATE;
    cstring<255> SZSTR2; // the answer's decision, an error, the signer
    int32_t CODE = 0;    // notices: the sent record
    cstring<64> SZFN;
    ltext<256000> SZBUFF; // the text as a readable list
    ltext<1024> SZRESULT;
    cstring<64> SZOKUD;
    cstring<12> SZRNKO;
    int32_t ID_SENT = 0;
    int32_t FOK = 0;          // 1 accepted, -1 rejected, 0 unknown
    ltext<256000> SZBUFFFILE; // the text as received
    tqFts GFTS;               // receipts on messages: the parsed receipt
    int32_t LTYPEREC = 0; // 0 other, 1 receipt on a message, 2 answer, 3 signature, 4 receipt on
                          // an archive
    int32_t LENBIN = 0;   // signatures: the number of bytes
    int32_t LFILESIZE = 0, LFILEDATE = 0, LFILETIME = 0;
    cstring<31> SZDTMG;
    cstring<31> SZDTMO;
    // Signatures: the bytes themselves (never cut; LENBIN counts them).
    std::shared_ptr<const std::string> PBIN;
};
TQ_RECORD(tqBgInRow, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(STR1), TQ_FIELD(SZDATE),
          TQ_FIELD(SZSTR2), TQ_FIELD(CODE), TQ_FIELD(SZFN), TQ_LTEXT(SZBUFF), TQ_LTEXT(SZRESULT),
          TQ_FIELD(SZOKUD), TQ_FIELD(SZRNKO), TQ_FIELD(ID_SENT), TQ_FIELD(FOK),
          TQ_LTEXT(SZBUFFFILE), TQ_FIELD(GFTS), TQ_FIELD(LTYPEREC), TQ_FIELD(LENBIN),
          TQ_FIELD(LFILESIZE), TQ_FIELD(LFILEDATE), TQ_FIELD(LFILETIME), TQ_FIELD(SZDTMG),
          TQ_FIELD(SZDTMO))

} // namespace tq::modules::guarantees
