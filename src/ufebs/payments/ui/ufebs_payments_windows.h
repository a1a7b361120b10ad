// The payment messages' windows: ED101, ED103, ED104, ED105, ED107, the ED108 with its
// register, ED109, ED110, ED111, ED113 and ED114, bound once at start-up.
#pragma once

namespace tq {

void setupUfebsPaymentsWindows();

} // namespace tq
