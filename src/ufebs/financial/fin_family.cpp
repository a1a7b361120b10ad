#include "ufebs/financial/financial.h"

namespace tq {

void registerFinancialFamily() {}

} // namespace tq
