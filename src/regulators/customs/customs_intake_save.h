// The savers of customs traffic the receipt intake calls through the module's intake kinds.
#pragma once

namespace tq {
class ExdIntake;
struct QKVT;
} // namespace tq

namespace tq::modules::customs {

// Declarations (FTS GTD): new messages (the first receipt accepted, the second awaited) and the
// notices on them.
int SaveKVT_FTS_GTD_New(ExdIntake& r, QKVT& e);
int SaveKVT_FTS_GTD_UV(ExdIntake& r, QKVT& e);
// Deal-passport answers, then their receipts (SaveKVT_PS_KVT).
int SaveKVT_PS(ExdIntake& r, QKVT& e);
int SaveKVT_PS_KVT(ExdIntake& r, QKVT& e);

} // namespace tq::modules::customs
