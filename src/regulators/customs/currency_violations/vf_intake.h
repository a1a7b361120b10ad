// What comes back on the bank's currency-violation archives: the office's notice on an ARH
// archive (archive type 42) and the receipt on a message (type 43). Each read member is bound to
// the latest sent record of the report its name keys.
#pragma once

#include "regulators/customs/common/customs_archive_scan.h"

namespace tq::modules::customs {

// The notice ("UVARHOS", "UVARHSPD", "UVARHVBK"): always 0.
CustomsArchiveScan mScanKVT_ARJ_onType_Uv;
// The receipt ("UVOS", "KVITOS", letter case ignored): always 0.
CustomsArchiveScan mScanKVT_ARJ_onType_Kvit;

// The archive kinds 42 and 43.
void assembleVfIntake(cEXD& exd);

} // namespace tq::modules::customs
