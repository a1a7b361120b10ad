// The printed reports of a received customs 390-P decision: P39 for a decision to suspend
// operations on accounts, P41 for its cancellation, drawn on the receipt report's pages.
#pragma once

#include "exchange/core/exd_receipt_queues.h"
#include "regulators/customs/fts390/fts390_message.h"

#include <string>
#include <string_view>

namespace tq {
class ExdReceiptPage;
}

namespace tq::modules::customs {

// The report of the decision read into `g` for its receipt line (P39 or P41); false, nothing
// drawn, for a message of another kind.
bool mPrintDecision(ExdReceiptPage& p, const gFTS390p_File& g, const QKVT& e);
// The receipt report's page of a 390-P receipt line: a decision (subtype 1) is read from its
// text and printed as its report, and with the exchange's page-copy flag on its last page is
// kept as a picture named after the message file; the receipts of the bank's own messages
// (subtypes 2 and 3) go to the handler's extension print unless only the received messages
// are printed; nothing else prints.
void mPrintKVT(ExdReceiptPage& p, cEXD_FTS390p& handler, const QKVT& e);

// An account number in groups of 5, 3, 1, 5 and 6 characters joined by points.
std::string fts390AccountPicture(std::string_view account);

} // namespace tq::modules::customs
