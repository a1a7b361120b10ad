// The windows of the cryptography library. The program calls setupCryptoWindows() once at
// start-up; without it the cryptography objects work and show no window.
#pragma once

namespace tq {

void setupCryptoWindows();

} // namespace tq
