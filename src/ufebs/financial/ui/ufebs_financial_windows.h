// The windows of the financial messaging: the program calls setupUfebsFinancialWindows() once.
#pragma once

namespace tq {

void setupUfebsFinancialWindows();

} // namespace tq
