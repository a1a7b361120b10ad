// The windows of the cash orders, the probe and the ED8xx messages, bound once at start-up.
#pragma once

namespace tq {

void setupUfebsInfoCashWindows();

} // namespace tq
