// The exchange object's zip copies of received files over the zip binding: registerExdZip()
// lets cEXD make its zip service when it first needs it.
#pragma once

namespace tq {

class cEXD;

void registerExdZip(cEXD& exd);

} // namespace tq
