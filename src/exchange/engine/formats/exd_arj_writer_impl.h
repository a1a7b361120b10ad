// The exchange object's ARJ archives in memory over the ARJ reader and writer:
// registerExdArjWriter() lets cEXD make its writer when it first needs it.
#pragma once

namespace tq {

class cEXD;

void registerExdArjWriter(cEXD& exd);

} // namespace tq
