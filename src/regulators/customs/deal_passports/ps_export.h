// The deal-passport export of the form run: the fill step (kind 33) lists the passport XML
// files and their documents into archives of at most 5,000,000 bytes by kind, marking what was
// not sent before and loading each file; the make step (kind 34) sends the marked files in
// signed, encrypted transport archives "4512u.<kind><number>" and journals them.
#pragma once

#include "platform/queue.h"

#include <cstdint>

namespace tq {
class cExdFormRun;
struct tqFtsPs;
} // namespace tq

namespace tq::modules::customs {

// The fill: 0. Parameters from the run's step: 1 the passport mask, 2 the sending folder, 3 the
// document mask; the input folders are the form's.
int mFill_qFTS(cExdFormRun& run, Queue<tqFtsPs>& list);
// The make: 0 done or nothing marked, -1 refused or failed (what was handed over before stays
// journaled; a failed archive leaves its files unjournaled where they are).
int mRunMake_FTS(cExdFormRun& run, Queue<tqFtsPs>& list);

} // namespace tq::modules::customs
