// The row of a SigValue a type of this library passes over (its code is not kept).
#pragma once

#include "ufebs/core/ed_rows.h"

#include <cstddef>

namespace tq {

EdRow sigSkipRow(std::size_t offset);

} // namespace tq
