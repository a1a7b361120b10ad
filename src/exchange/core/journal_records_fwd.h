// The journal's record types by name, for headers that pass them by reference or pointer.
#pragma once

#include <cstddef>

namespace tq {

struct ZN_EXDList;
struct ZN_EXDStep;
template <std::size_t OkudSize> struct ZN_EXDSentOf;
using ZN_EXDSent = ZN_EXDSentOf<31>;
struct ZN_EXDSent_EI;
struct ZN_EXDGF;
struct ZN_EXD_AF;

} // namespace tq
