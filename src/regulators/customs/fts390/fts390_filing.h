// The customs 390-P receipts after the intake: the move turns the rows of the received archives
// into receipt entries (a line per customs message; the office's notice and customs' receipt on
// one of the bank's messages gathered on one line with its status), and the hand-over records
// them: a customs message is written for the core banking system and into its dated archive
// folder, journaled and confirmed; the notice and receipt of a bank message set its sent
// record's status and are kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
class ExdIntake;
struct QKVT;
} // namespace tq

namespace tq::modules::customs {

// The move of the run's 390-P archive entries into receipts; 0.
int mMove_qAr_qKVT_FTS390p(ExdIntake& run);
// The hand-over of the run's 390-P receipt lines; 0.
int mRunOverKVT_FTS390p(ExdIntake& run);

// The status of a line of a bank message by its notice (FOK1) and receipt (FOK2), with its
// column styles; a pair with a refused notice and a receipt keeps what it had.
void fts390LineStatus(QKVT& e);

} // namespace tq::modules::customs
