#pragma once

namespace tq {

// Binds the protection-code window of the payments ("mCheck_ZK").
void setupUfebsPaymentsZkWindows();

} // namespace tq
