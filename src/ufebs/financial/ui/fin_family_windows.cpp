#include "ufebs/financial/ui/ufebs_financial_windows.h"

namespace tq {

void setupFinancialFamilyWindows() {}

} // namespace tq
