// The prints of the tax office's 440-P documents and of the answers to the bank's own 440-P
// messages: one report a document type, its pages appended to the caller's report, shown in
// the common print preview before anything goes to the printer.
#pragma once

#include "exchange/core/exd_receipt_queues.h"
#include "platform/report.h"
#include "regulators/tax/fns440_file.h"

#include <functional>
#include <string>

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

// Prints the document of the group's type into `pages`; a type without a print adds nothing.
// The entry's receipt fields head the print (blank for a print from a view window).
int mPrint_gFile(cEXD& exd, const gFile& g, const QKVT& entry, report::Report& pages);
// The answers of a reply entry (sub-type 2: to the bank's confirmation, 3: to its execution)
// with the tax office's request they answer, found in the journal by the reply's code.
int mPrintReply(cEXD& exd, const QKVT& entry, report::Report& pages);
// The receipt print of a 440-P entry: the tax office's message (sub-type 1) or the answers
// (2, 3, unless only the tax office's messages are printed); nothing when bit 6 of LFLAG is set.
int mPrintKVT(cEXD& exd, const QKVT& entry, report::Report& pages);
// The view windows' print: the group's document in the print preview.
int mPrintView(cEXD& exd, const gFile& g);

// Saves one page as a picture file (PNG); the window library binds it. Unbound: page copies
// are not written and the log says so.
using TaxPageSaver = std::function<bool(const report::Page& page, const std::string& path)>;
void setTaxPageSaver(TaxPageSaver saver);

} // namespace tq::modules::tax
