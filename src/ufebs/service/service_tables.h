// Field tables of the records of ED210 and ED214 this library keeps for a build whose
// information library does not declare them, and the row of a SigValue a type passes over.
#pragma once

#include "ufebs/core/ed_rows.h"

#include <cstddef>

namespace tq {

const EdTable& tSvcED210();
const EdTable& tSvcED214();
EdRow sigSkipRow(std::size_t offset);

} // namespace tq
