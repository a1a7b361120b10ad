// The savers of the 311-P account answers the receipt intake calls through the module's intake
// kind.
#pragma once

#include <cstdint>

namespace tq {
class ExdIntake;
struct QKVT;
} // namespace tq

namespace tq::modules::tax_accounts {

// An answer of the tax service (subtype 1), the pension fund (2) or the social insurance fund
// (3), then its mail notice.
int SaveKVT_Accounts(ExdIntake& r, QKVT& e);
// The answer of one body: the journal, the copy for the core banking system, the answer beside
// the bank's message, then its receipts (SaveKVT_AccKVT).
int SaveKVT_AccountsBody(ExdIntake& r, QKVT& e, int32_t body);
// The receipts queued for the archive folder and zipped into the month's archive.
int SaveKVT_AccKVT(ExdIntake& r, QKVT& e, int32_t body);

} // namespace tq::modules::tax_accounts
