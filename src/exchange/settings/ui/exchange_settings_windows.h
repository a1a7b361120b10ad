// The windows of the settings subsystem: the settings window "Настройка" with its branch list,
// and the journal maintenance window, bound to cEXD_Def and cEXD_IO by
// setupExchangeSettingsWindows(), the one entry point the program calls, once, at start-up.
#pragma once

namespace tq {

void setupExchangeSettingsWindows();

} // namespace tq
