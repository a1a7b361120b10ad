// A row of the main window's file lists: a document (an XML file of the exchange) or, one level
// below it, a companion file (its detached signature) with the result of the signature check.
#pragma once

#include "crypto/cryptoapi/cert_records.h"
#include "notary/notary_records.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tq {

struct tqNotaryRow {
    cstring<128> SZFN;
    int32_t LICON = 0;  // 1 document, 3 companion
    int32_t LLEVEL = 0; // 1 document (2 an answer in the archive), one deeper its companions
    int32_t LSIZE = 0;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    cstring<255> SZDESC;
    cstring<255> SZDESC2;
    cstring<255> SZFFN;
    int32_t LSTYLE = 0; // 1 document (blue), 2 signature valid (green), 3 not valid (red)
    int32_t LSTYLE01 = 0; // the answer-archive tree's name column: 3 an archive (bold blue)
    cstring<64> SZCONTRACT;
    // Not shown: the file's bytes, the document read from it, the signer's certificate.
    std::shared_ptr<const std::string> BYTES;
    std::shared_ptr<const gNotary> GNOTARY;
    std::shared_ptr<const GCMI> PGCMI;
};
TQ_RECORD(tqNotaryRow, TQ_FIELD(SZFN), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSIZE),
          TQ_FIELD(LDATE), TQ_FIELD(LTIME), TQ_FIELD(SZDESC), TQ_FIELD(SZDESC2), TQ_FIELD(SZFFN),
          TQ_FIELD(LSTYLE), TQ_FIELD(LSTYLE01), TQ_FIELD(SZCONTRACT))

// A line of the window "Отправка списком" of the signed notifications: the mail's subject,
// its result, its body, the notification and its signature.
struct tqNotaryMail {
    cstring<255> SZSUBJECT, SZRESULT, SZBODY, SZFN, SZFNFULL, SZFNSIGN, SZFNFULLSIGN;
};
TQ_RECORD(tqNotaryMail, TQ_FIELD(SZSUBJECT), TQ_FIELD(SZRESULT), TQ_FIELD(SZBODY), TQ_FIELD(SZFN),
          TQ_FIELD(SZFNFULL), TQ_FIELD(SZFNSIGN), TQ_FIELD(SZFNFULLSIGN))

} // namespace tq
