// The transport containers' registration inside the Bank of Russia reports module.
#pragma once

namespace tq {
class cEXD;
struct ExdModule;
} // namespace tq

namespace tq::modules::cbr_reports {

// Gives the module its container handler (cEXD_MPSO), the receipt run's step of a lone second
// receipt, the recogniser of XML receipts, the reader of envelope receipts and the frame's
// "Отчеты в XML ".
void assembleContainers(cEXD& exd, ExdModule& m);

} // namespace tq::modules::cbr_reports
