// Reading a file that others put in our folders (a receive folder): only the plain file the
// name stands for is read. A symbolic link (the name itself; the folders above it may be
// links), a pipe, a device or a folder is refused with error 5, a pipe without waiting on it.
#pragma once

#include "platform/status.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tq::fs {

// The whole file into `out` (empty on failure). A file larger than `limit` is not kept
// (error 112).
Status readAllPlain(std::string_view path, std::string& out,
                    std::size_t limit = static_cast<std::size_t>(-1));

} // namespace tq::fs
