// The module's share of the receipt intake, called through its intake and archive kinds: the
// savers of the 311-P account answers, the mover of their receipts and the recognisers.
#pragma once

#include "exchange/engine/intake/exd_intake.h"

#include <cstddef>
#include <cstdint>

namespace tq::modules::tax_accounts {

// An answer of the tax service (subtype 1), the pension fund (2) or the social insurance fund
// (3), then its mail notice.
int SaveKVT_Accounts(ExdIntake& r, QKVT& e);
// The answer of one body: the journal, the copy for the core banking system, the answer beside
// the bank's message, then its receipts (SaveKVT_AccKVT).
int SaveKVT_AccountsBody(ExdIntake& r, QKVT& e, int32_t body);
// The receipts queued for the archive folder and zipped into the month's archive.
int SaveKVT_AccKVT(ExdIntake& r, QKVT& e, int32_t body);

// The mover of the account receipts (tax_accounts_intake_move.cpp).
int Fill_qKVT_Acc(ExdIntake& run);

// Its recognisers of received archives (tax_accounts_scanners.cpp), registered as their own module
// description (with the rest of the module, or alone).
void assembleScanners(cEXD& exd);

} // namespace tq::modules::tax_accounts
