// The transport containers' registration inside the Bank of Russia reports module.
#pragma once

namespace tq {
struct ExdModule;
}

namespace tq::modules::cbr_reports {

// Gives the module its container handler (cEXD_MPSO), the receipt run's step of a lone second
// receipt and the reader of envelope receipts.
void assembleContainers(ExdModule& m);

} // namespace tq::modules::cbr_reports
