// The module's share of the receipt intake, called through its intake and archive kinds: the
// savers of customs traffic, the mover of declarations and the recognisers.
#pragma once

#include "exchange/engine/intake/exd_intake.h"

#include <cstddef>
#include <cstdint>

namespace tq::modules::customs {

// Declarations (FTS GTD): new messages (the first receipt accepted, the second awaited) and the
// notices on them.
int SaveKVT_FTS_GTD_New(ExdIntake& r, QKVT& e);
int SaveKVT_FTS_GTD_UV(ExdIntake& r, QKVT& e);
// Deal-passport answers, then their receipts (SaveKVT_PS_KVT).
int SaveKVT_PS(ExdIntake& r, QKVT& e);
int SaveKVT_PS_KVT(ExdIntake& r, QKVT& e);

// The mover of the declarations (customs_intake_move.cpp): the messages and the archives (the
// received item at `pos`).
int mMove_qAr_qKVT_GTD(ExdIntake& run);
int mMove_qAr_qKVT_GTD_Messages(ExdIntake& run, std::size_t pos);
int mMove_qAr_qKVT_GTD_Archive(ExdIntake& run, std::size_t pos);

// Its recognisers of received archives (customs_scanners.cpp), registered as their own module
// description (with the rest of the module, or alone).
void assembleScanners(cEXD& exd);

} // namespace tq::modules::customs
