/*
 * Runs the three registration parts in order: family, letters, SWIFT.
 */
#include "ufebs/financial/financial.h"

namespace tq {

void registerUfebsFinancial() {
    registerFinancialFamily();
    registerFinancialLetters();
    registerFinancialSwift();
}

} // namespace tq
