// The one answer of a service whose provider is not part of this program: nothing registered
// for it, no module that owns it. Each subsystem names it in its own terms.
#pragma once

namespace tq {

inline constexpr int kNotAvailable = -99;

} // namespace tq
