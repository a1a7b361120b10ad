#include "ufebs/incoming/tool_windows.h"

namespace tq {

namespace {}

} // namespace tq
