// The one place where the workbook code touches files.
//
// Workbook files are read whole and written whole (a compound file is assembled in memory and
// replaces the old file at once), so the code needs only these few calls. Paths are the
// program's CP1251 paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::xlsio {

// Reads a whole file of at most `cap` bytes. 0 on success; otherwise a Win32-style error
// code (2 not found, 3 path not found, 5 access denied, 8 too large for memory, 30 read
// fault).
uint32_t readFile(std::string_view path, uint64_t cap, std::vector<uint8_t>& out);
// Creates or replaces a file with the bytes (written beside it, flushed, then renamed over
// it). 0 on success or a Win32-style error code (112 disk full, 29 write fault ...).
uint32_t writeFile(std::string_view path, const std::vector<uint8_t>& bytes);
// Error text appended to messages: "ERROR CODE n" and the description when known.
std::string errorText(uint32_t code);

} // namespace tq::xlsio
