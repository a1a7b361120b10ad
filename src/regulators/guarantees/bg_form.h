// The state of the guarantee form window "Дата отчета": the form, its masks, the signing options,
// the certificates, the file list of the scan and the run log.
#pragma once

#include "crypto/cryptoapi/cert_records.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/journal_records.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "regulators/guarantees/bg_file_row.h"

#include <string>

namespace tq::modules::guarantees {

struct BgForm {
    ZN_EXDList form;
    BgScanState scan;   // form ID, report date, masks, signing flag, paper exclusion
    std::string regn;   // the bank's number, four digits
    std::string serial; // the stored certificate serial
    cstring<31> SZPIN;  // this run's only, never stored
    Queue<tqCertList> certs;
    Queue<tqBgFileRow> rows;
    Queue<tqRunMsg> trace;
};
TQ_RECORD(BgForm, TQ_FIELD(SZPIN))

} // namespace tq::modules::guarantees
