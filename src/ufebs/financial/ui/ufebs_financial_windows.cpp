/*
 * Binds the financial messaging windows by running the three family setups in turn.
 */
#include "ufebs/financial/ui/ufebs_financial_windows.h"
#include "ufebs/financial/ui/fin_window_parts.h"

namespace tq {

void setupUfebsFinancialWindows() {
    setupFinancialFamilyWindows();
    setupFinancialLetterWindows();
    setupFinancialSwiftWindows();
}

} // namespace tq
