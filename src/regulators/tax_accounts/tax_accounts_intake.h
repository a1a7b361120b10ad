// The module's receipt intake: how the intake moves, saves, parses and prints the receipts of
// its form types.
#pragma once

namespace tq {
class cEXD;
}

namespace tq::modules::tax_accounts {

void assembleIntake(cEXD& exd);

} // namespace tq::modules::tax_accounts
