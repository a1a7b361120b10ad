// What the sent-report view shows of one sent record: the records, the receipt texts from the
// journal or the archive folders, the account fields of 311-P messages and the record's
// additional fields.
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/queue.h"

#include <string>

namespace tq {

struct ExdSentView {
    int32_t idSent = 0;
    int32_t fromFiles = 0; // "Из файлов": read every text from the archive
    ZN_EXDSent sent;
    ZN_EXDList form;
    ZN_EXDGF gf;
    std::string text1, text2, text3; // up to 8,047 characters each
    std::string reportFN;            // the report receipt's file name
    std::string shortName;           // short name of the first receipt
    std::string account, accountName;
    Queue<ZN_EXD_AF> fields;
};

// An entry of the tax-service sending order (the validated 311-P message files).
struct tqFnsRasp {
    cstring<255> SZFN; // message file name
    cstring<21> SZACC; // account number, 20 digits
    cstring<255> SZACCNAME;
    cstring<121> SZOPER; // the kind text of the message
    std::string SZTEXT;  // message text
    int32_t LLEVEL = 0;  // check level: 3 warnings
    std::string SZCHECK; // check text
};

} // namespace tq
