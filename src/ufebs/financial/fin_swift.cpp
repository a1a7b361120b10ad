#include "ufebs/financial/financial.h"

namespace tq {

void registerFinancialSwift() {}

} // namespace tq
