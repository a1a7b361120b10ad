// The encrypting file layer under SQLite for data files opened with an owner password.
//
// Pages of the database and the page images of its write-ahead log are encrypted with
// AES-256 in XTS mode, one page a unit, the page's place in the file as its tweak; the short
// frame headers of the log stay as SQLite wrote them (they hold page numbers and checksums,
// no record data). A rollback journal, which SQLite writes only while a file changes its
// journal mode, is encrypted with AES-256 in counter mode keyed by position. The 512-bit key
// comes from the owner password through PBKDF2-HMAC-SHA256. A file opened without a key
// passes through unchanged.
#pragma once

#include <string>
#include <string_view>

namespace tq::isam {

// Page size of every encrypted file (the layer works in whole pages).
inline constexpr int kCipherPageSize = 4096;

// Registers the VFS with SQLite (once) and returns its name.
const char* cipherVfsName();
// Sets the key of a database file (POSIX path) from its owner password; the file and its log
// and journal are encrypted with it from the next open on. An empty password removes it.
void setFileKey(const std::string& posixPath, std::string_view password);

} // namespace tq::isam
