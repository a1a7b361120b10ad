// Names that come from received archives and messages, checked before they name a file or a
// folder of ours.
#pragma once

#include <string>
#include <string_view>

namespace tq::modules::customs {

// A received name up to its first ".", without trailing blanks.
std::string cutAtDot(std::string_view name);

} // namespace tq::modules::customs
