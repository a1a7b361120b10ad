/*
 * Plugs the workplace's two party check functions into PaymentChecks through one registration
 * call.
 */
#include "ufebs/workplace/workplace_party_checks.h"

#include "ufebs/incoming/payment_checks.h"
#include "ufebs/workplace/party_check.h"

namespace tq {

void registerUfebsWorkplaceServices() {
    PaymentChecks::setPartyCheck(&mCheckIT_Party, &mCheckIT_Begin);
}

} // namespace tq
