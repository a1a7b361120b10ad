// The intake of what comes back on the bank's deal-passport files: customs' and the tax
// service's receipts on each file (archive types 7 and 15, a nested archive of signed receipts)
// and the territorial office's text notice on the bank's transport file to the tax service
// (archive type 12) or its XML notice on the bank's archive (38 to 41). Each is a kind of the one
// transport walk; what it reads is left as lines of the entry's PQFNS (tqFnsRow) for the move.
//
// A receipt line (level 2, FLAG 1) carries in CODE where the receipt comes from: 0 customs, 1 the
// tax service on a passport of type 5 or 6, 2 the tax service on another passport; SZORIGINBUFF
// holds the receipt's text whole, SZBUFF its readable text.
#pragma once

#include "regulators/customs/common/customs_archive_scan.h"

namespace tq::modules::customs {

// Archive type 7: customs' receipts on deal-passport files. 0.
CustomsArchiveScan mScanKVT_ARJ_onType_FTS_PS;
// Archive type 15: the tax service's receipts on deal-passport files. 0.
CustomsArchiveScan mScanKVT_ARJ_onType_FNS_PS;
// Archive type 12: the office's text notice on the bank's transport file. 0.
CustomsArchiveScan mScanKVT_ARJ_onType_FNS_PS_UVPSKR;

// Archive types 38 to 41: the office's XML notice on the bank's archive (deal passports or
// accompanying documents, to the tax service or to customs), bound to the archive's sent
// records. 0.
CustomsArchiveScan mScanKVT_ARJ_onType_PS_UVXML;

// Registers the recognisers of archive types 7, 12, 15 and 38 to 41.
void assemblePsIntake(cEXD& exd);

} // namespace tq::modules::customs
