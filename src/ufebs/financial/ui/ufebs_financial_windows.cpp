#include "ufebs/financial/ui/ufebs_financial_windows.h"

namespace tq {

void setupUfebsFinancialWindows() {
    setupFinancialFamilyWindows();
    setupFinancialLetterWindows();
    setupFinancialSwiftWindows();
}

} // namespace tq
