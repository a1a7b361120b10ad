// The savers of the tax service's 365-P traffic the receipt intake calls through the module's
// intake kind.
#pragma once

#include "exchange/engine/intake/exd_intake.h"

#include <cstddef>
#include <cstdint>

namespace tq::modules::tax {

// A first message of the tax service: its sent record and group file, the copies and the
// answer (the first receipt accepted, the second awaited).
int RunOver_365p_First(ExdIntake& r, QKVT& e);
// A reply to the bank's own message, filed into the 365-P archive folder.
int SaveKVT_FNS_365p_Reply(ExdIntake& r, QKVT& e);

// The mover of the messages and their receipts (tax_intake_move.cpp): the receipt entries' colours,
// the first receipts of the territorial office found for the messages.
int mMove_qAr_qKVT_365P(ExdIntake& run);
int Fill_Color_qKVT_365P(ExdIntake& run, QKVT& e);
int mFind_365P_TU_KVT(ExdIntake& run);
// The notice another sent file of a receipt's archive received, copied into the receipt with
// that notice's own outcome: 1 copied, 0 none came yet, -1 the sent record has no group file.
int copyGroupNotice(cEXD& exd, QKVT& e);

} // namespace tq::modules::tax
