#include "ufebs/incoming/pick_windows.h"

namespace tq {

namespace {}

} // namespace tq
