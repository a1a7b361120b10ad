// The windows of the exchange core: the main window of the regulatory exchange and the
// windows it opens, bound to the headless exchange object by setupExchangeCoreWindows(), the
// one entry point the program calls, once, at start-up. Tests bind their own implementation
// of each window family, or call this function to get the real windows.
#pragma once

namespace tq {

void setupExchangeCoreWindows();

} // namespace tq
