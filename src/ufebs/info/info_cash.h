// The registrations of the cash orders, the probe and the ED8xx messages, called once by the
// program's assembly.
#pragma once

namespace tq {

void registerUfebsInfoCash();
void registerUfebsInfoProbe();
void registerUfebsInfo8xx();

// All three.
void registerUfebsInfoCashAnd8xx();

} // namespace tq
