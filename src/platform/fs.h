// fs: Windows-style paths over POSIX, and every file operation of the program.
//
// Paths inside the program are CP1251 texts the way the settings write them: "\" separators,
// drive letters ("C:\EXD\in\"), relative paths resolved against the start folder. This layer
// maps them to POSIX paths on disk (UTF-8 names): a drive letter through the drive table,
// every existing component found without regard to case. Absolute POSIX paths pass through
// unchanged. Nothing else in the program reaches the file system.
//
// Failures leave a Win32-style error code in lastError() (per thread), so that messages end
// with the error text the operator knows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::fs {

// ---- Folders of the program ------------------------------------------------------------------
// The folder the program was started in (POSIX, UTF-8); relative paths resolve against it.
const std::string& startFolder();
void setStartFolder(const std::string& posixFolder);
// The folder of the running executable (POSIX, UTF-8).
const std::string& programFolder();

// ---- Path mapping ----------------------------------------------------------------------------
// CP1251 program path -> POSIX path on disk (UTF-8).
std::string toPosix(std::string_view path);
// POSIX path (UTF-8) -> CP1251 program path.
std::string fromPosix(std::string_view posixPath);

// ---- Errors ----------------------------------------------------------------------------------
// Win32-style code of the last failure on this thread (2 file not found, 3 path not found,
// 5 access denied, 32 sharing violation, 80 file exists, 112 disk full, ...).
uint32_t lastError();
void setLastError(uint32_t code);
uint32_t win32FromErrno(int err);

// ---- Queries ---------------------------------------------------------------------------------
bool exists(std::string_view path);
bool isDir(std::string_view path);

} // namespace tq::fs
