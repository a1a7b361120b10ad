#pragma once

namespace tq {

// Binds the incoming side's windows (packets, envelopes, the payment checks' errors).
void setupUfebsIncomingWindows();

} // namespace tq
