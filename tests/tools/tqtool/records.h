// Record types the tool can describe by name.
#pragma once

#include "platform/record.h"

#include <string>

namespace tqtool {

const tq::RecordDesc* recordByName(const std::string& name);

} // namespace tqtool
