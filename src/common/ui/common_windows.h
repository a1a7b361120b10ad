// The windows of the common library. The program registers them once at start-up, before
// any window may be asked for; the headless core reaches them only through the interfaces
// registered here (the XML reader's viewer).
#pragma once

namespace tq {

void registerCommonWindows();

} // namespace tq
