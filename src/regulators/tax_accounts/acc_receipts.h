// One receipt text of an account archive filed as a row of its archive's entry (and, for the
// receipts on account messages, a row per error it lists), shared by the recognisers of the
// account archives.
#pragma once

#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>

namespace tq {
class ExdIntakeService;
class cUnArj;
class cEXD;
struct qArjList;
} // namespace tq

namespace tq::modules::tax_accounts {

// How a recogniser files its receipts.
struct AccReceiptWay {
    bool queries = false;          // replies to account queries, not receipts on account messages
    std::string recipient;         // "ФНС", "ПФ", "ФСС": the head of the log lines
    std::string badSignHead;       // the log line of a signature not accepted, before its text
    bool nameAfterBadSign = false; // ... followed by the receipt's name
    // The result is the receipt's processing code and result with its error text, not the
    // text of the name's letter.
    bool codeResult = false;
};

// Checks the signature of the receipt `B` named `rname` (kind 5), and adds its row: bound to
// the bank's message (FLAG 1) only when the signature is valid and trusted. A receipt still
// carrying a signature block after the check loses it here, with a log line. S is the current
// row style, changed by the receipt's kind. True when the receipt is trusted and positive.
bool fileAccReceipt(ExdIntakeService& in, QAR& e, Queue<tqFnsRow>& rows, const std::string& rname,
                    std::string B, int32_t& S, const AccReceiptWay& way);

// A member of an archive held in memory (`outer`) unpacked into B: 0, or the reader's code.
int unpackNested(cUnArj& arj, const std::string& outer, const qArjList& r, std::string& B);

// The recognisers of the territorial office's notices (archive type 16) and of the receipts on
// account messages (17), registered as their own module description
// (tax_accounts_scanners_311.cpp).
void assembleAccountMessageScanners(cEXD& exd);

} // namespace tq::modules::tax_accounts
