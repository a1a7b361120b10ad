// What the currency-control department and its territorial office send back on the bank's
// control statements (VBK): the office's notice on a statement archive (archive type 24,
// "UVDIVBK"), the department's receipts on the statements (25, "DFMVK"), the office's notice on
// a request archive (44, "UVUKVBK") and the department's answer with the requested statements
// (45, "DFMVKUK"). Each is one walk of the shared transport intake, leaving the entry and its
// nodes (tqVbkNode) for the move.
#pragma once

#include "regulators/customs/common/customs_archive_scan.h"

namespace tq::modules::customs {

// Each always 0: what is found is left in the entry, its nodes and the log.
CustomsArchiveScan mScanKVT_ARJ_onType_DIVBK_Uv;
CustomsArchiveScan mScanKVT_ARJ_onType_DIVBK_KVIT;
CustomsArchiveScan mScanKVT_ARJ_onType_UvUKVBK;
CustomsArchiveScan mScanKVT_ARJ_onType_UKVBK;

// The archive kinds 24, 25, 44 and 45.
void assembleVbkIntake(cEXD& exd);

} // namespace tq::modules::customs
