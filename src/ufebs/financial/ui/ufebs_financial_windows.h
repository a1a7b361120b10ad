// The windows of the financial messaging: the program calls setupUfebsFinancialWindows() once.
#pragma once

namespace tq {

void setupUfebsFinancialWindows();

void setupFinancialFamilyWindows();
void setupFinancialLetterWindows();
void setupFinancialSwiftWindows();

} // namespace tq
