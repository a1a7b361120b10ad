#include "common/tcio.h"

namespace tq {

tcIO::tcIO() = default;

tcIO::~tcIO() { mKill(); }

int tcIO::mInit() { return 0; }

int tcIO::mKill() { return 0; }

} // namespace tq
