// The normalised-text specs of every protected ED type, by type name.
#pragma once

#include "ufebs/payments/zk_spec.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq {

// The spec of a type ("ED101"); nullptr when the type has no protection code.
const ZkSpec* zkSpec(std::string_view type);
// Every type that has a spec.
std::vector<std::string> zkSpecTypes();

} // namespace tq
