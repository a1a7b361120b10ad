// The form run's steps of the currency-violation reports: the ARH archives of the report month
// re-signed for the Bank of Russia (step kind 41) and the 308-P report sent as an archive built
// in memory (step kind 42).
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_module.h"
#include "platform/queue.h"

namespace tq::modules::cbr_reports {

// Step kind 41: shows the 2828-U tab; each "ARH*.arj" of the month folder encrypted, signed and
// written into the start folder; the 308-P mode set to the 2828-U list; waits for "Дальше".
ExdStepEnd ResignArhArchives(cExdFormRun& run);
// Step kind 42: the report last loaded and the files of the list the 308-P mode chooses (the
// 308-P tab's or the 2828-U tab's) as one archive in the outgoing folder, recorded as sent.
ExdStepEnd Send308P(cExdFormRun& run);
// The lines of a service's run log added to the run's trace (and its window).
void traceInto(cExdFormRun& run, const Queue<tqRunMsg>& lines);

} // namespace tq::modules::cbr_reports
