#include "ufebs/financial/financial.h"

namespace tq {

void registerFinancialLetters() {}

} // namespace tq
