#include "exchange/core/ui/exchange_core_windows.h"

namespace tq {

void setupExchangeCoreWindows() {
}

} // namespace tq
