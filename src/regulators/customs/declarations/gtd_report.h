// The report "ФТС 406ФЗ" on customs declaration archives (group files of type 8): for each
// group file of a list, the archive's figures and its messages or receipts are printed, and an
// outgoing archive of the bank is added to the currency-control database.
#pragma once

#include "exchange/engine/intake/intake_records.h"
#include "platform/queue.h"
#include "platform/report.h"

namespace tq {

class cEXD;

// Handles every entry of the list (0 entries are skipped); the pages, when any were printed,
// are shown in the print preview (or, with no window bound, handed to `pages` when given). 0.
int mHandle_qID(cEXD& exd, const Queue<tqGFPrint>& list, report::Report* pages = nullptr);

// cEXD.mPrintGF: one group file printed after the print options window "Печать группового
// файла" (one copy, preview on); 0 when the options were cancelled.
int mPrintGF(cEXD& exd, int32_t idGF);

} // namespace tq
