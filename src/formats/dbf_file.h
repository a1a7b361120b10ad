// Buffered sequential reading and replace-on-commit writing of DBF and memo files over the
// file layer. The table code reads and writes a record at a time; these two keep that from
// costing a system call per record. Paths are the program's CP1251 paths.
#pragma once

#include "formats/dbf_in.h"
#include "formats/dbf_out.h"
#include "platform/fs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::dbfio {

// The text that ends a message about a failure of the file layer ("2: FILE NOT FOUND").
std::string errorText(uint32_t code);

// True when a file (not a folder) stands at the path.
bool exists(std::string_view path);

} // namespace tq::dbfio
