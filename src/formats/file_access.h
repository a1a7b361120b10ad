// The one place where this library reads and writes whole files.
//
// Paths are the program's (CP1251, "\" allowed). Kept small and private so that it can move
// onto the program's file layer without touching the formats themselves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tq::formats_io {

// The POSIX name on disk of a program path.
std::string diskPath(std::string_view path);
// Reads a whole file. Unless quiet, a file that cannot be opened is shown as
// "Error CreateFile <name>" captioned "tcIO.ReadFile".
bool readWholeFile(std::string_view path, std::string& out, bool quiet);
// Creates (replaces) a file with the bytes; false when it cannot be written completely.
bool writeWholeFile(std::string_view path, const void* data, std::size_t size);
// Removes a file; false when it was there and could not be removed.
bool removeFile(std::string_view path);
// True when a regular file stands at the path.
bool fileExists(std::string_view path);
// Creates a folder and its missing parents; false when it cannot.
bool createFolders(std::string_view path);

} // namespace tq::formats_io
