// Whether two files on disk hold the same bytes.
#pragma once

#include "platform/fs.h"

#include <string>
#include <string_view>

namespace tq::fs {

// The two files both exist, are of one size and hold the same bytes (a file met twice, as
// another copy of one already in place); false when either cannot be read.
inline bool sameBytes(std::string_view a, std::string_view b) {
    Info ia, ib;
    if (!stat(a, ia) || !stat(b, ib) || ia.size != ib.size)
        return false;
    std::string da, db;
    return readAll(a, da) && readAll(b, db) && da == db;
}

} // namespace tq::fs
