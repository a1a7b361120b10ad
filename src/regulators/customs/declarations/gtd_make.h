// The bank's receipts on customs declarations going out: the marked receipts of the day signed
// and packed into the bank's receipt archive, or a receipt archive the currency-control
// software built signed as it is; each wrapped in a transport archive for the territorial
// office. The transport file is written first; only then are the group file and the receipts
// journaled and the receipt files moved.
#pragma once

#include "exchange/core/exd_module.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cExdFormRun;
struct tqGtdDt;

// The marked receipts of the list into the archive `archiveName` (without extension) and the
// transport file `transportName` in `sendFolder`; with `noArchive` the receipts are only
// signed, copied, journaled and moved. 0 done or nothing to do, -1 refused or failed.
int mFTS_GTD_MakeArchive(cExdFormRun& run, Queue<tqGtdDt>& list, bool noArchive,
                         std::string_view sendFolder, std::string transportName,
                         std::string_view archiveName);
// The ready archive at `path` signed and wrapped into `transportName` in `sendFolder`; its
// receipts journaled. 0 done or nothing to do, -1 refused or failed.
int mFTS_GTD_SendArchive(cExdFormRun& run, std::string_view path, std::string_view sendFolder,
                         std::string transportName);

// The form run's customs step by the tab's working mode: the DT transport (modes 0 and 1) or the
// KESDT archive under the cursor (mode 2).
ExdStepEnd mGtdStep(cExdFormRun& run);

} // namespace tq
