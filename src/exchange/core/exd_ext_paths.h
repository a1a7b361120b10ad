// ExdExtPaths: the rules of the window that edits one further-copies entry (tqFtsExt) of a
// message kind: the title suffix, the lines by number and the default folders filled into an
// empty folder when its box is ticked.
#pragma once

#include "exchange/core/exd_lists.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class ExdExtPaths {
public:
    // The title suffix of a message kind 1..6 (leading blank included), empty otherwise.
    static std::string_view kindSuffix(int32_t kind);
    // The default folder of copy line n (1..6, the FUSEn numbering) for a message kind under
    // the report server's shared folder `root`; empty when that line has none.
    static std::string defaultFolder(int32_t kind, int line, std::string_view root);
    // A box of line n was just ticked: an empty folder gets its default. True when it changed.
    static bool ticked(tqFtsExt& e, int32_t kind, int line, std::string_view root);
    static int32_t& use(tqFtsExt& e, int line);
    static cstring<255>& path(tqFtsExt& e, int line);
};

} // namespace tq
