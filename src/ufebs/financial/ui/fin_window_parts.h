// The three families of the financial messaging's windows, bound by setupUfebsFinancialWindows()
// (ufebs_financial_windows.h), which is all the program calls.
#pragma once

namespace tq {

void setupFinancialFamilyWindows();
void setupFinancialLetterWindows();
void setupFinancialSwiftWindows();

} // namespace tq
