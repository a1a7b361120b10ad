// The 365-P section of the receipt report: a tax office's message in full (header, service
// part, the document by its kind with its accounts), or an answer on the bank's confirmation or
// execution with the short form of the message it refers to, the office's notice and the tax
// service's receipt; the received texts after them when the settings ask for them.
#pragma once

#include "exchange/core/exd_receipt_queues.h"
#include "platform/report.h"

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

// Appends the entry's 365-P pages to `pages`. Result 0.
int mPrintKVT365P(cEXD& exd, const QKVT& entry, report::Report& pages);

} // namespace tq::modules::tax
