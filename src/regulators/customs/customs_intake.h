// The module's receipt intake: how the intake moves, saves, parses and prints the receipts of
// its form types.
#pragma once

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

void assembleIntake(cEXD& exd);

} // namespace tq::modules::customs
