// The helpers that the parts of the file layer share (fs_*.cpp): POSIX path pieces and the
// translation of system failures into the Win32-style codes the program reports. Not for use
// outside the file layer.
#pragma once

#include "platform/fs.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace tq::fs::detail {

// Failures as their Win32-style codes.
inline Status fail(uint32_t code) {
    return Status(code);
}
Status failErrno(int err);
// A failed open or lookup: a missing path gives 2, or 3 when a folder on the way is missing.
Status failOpen(int err, const std::string& posix);

// POSIX path pieces.
std::string posixParent(const std::string& p);
std::string posixBase(const std::string& p);
std::string joinPosix(const std::string& a, const std::string& b);
// A name on disk in CP1251, and a CP1251 name as it stands on disk; a name of plain ASCII is
// the same in both.
std::string diskToCp1251(std::string_view name);
std::string cp1251ToDisk(std::string_view name);
bool isAscii(std::string_view name);

// Size, last-write time and attributes of what stands at a POSIX path.
void fillInfo(Info& info, const std::string& posix, const struct ::stat& st, bool link);
// The same for the entry `name` of the open folder `dirFd`, `folder` its POSIX path: only the
// entry's own name is looked up.
void fillInfoAt(Info& info, int dirFd, const std::string& folder, const char* name,
                const struct ::stat& st, bool link);
// The same from the entry's status and name alone, without its DOS attributes.
void fillPlainInfo(Info& info, std::string_view name, const struct ::stat& st, bool link);
// A listing in its order: by name without regard to case, then as written.
void sortListed(std::vector<Entry>& entries);
// Tells the case-insensitive name lookup that this layer has just made the name at a POSIX
// path (a file created, a folder made, a file renamed into place), so that what it keeps of
// the folder stays current without reading the folder again.
void noteNameAdded(const std::string& posix);
// Sixteen random hex digits for names nobody else picks.
std::string randomSuffix();
// Syncs a folder's entries (a name made or removed in it); false when it cannot be opened or
// its sync or close fails (errno then says why).
bool syncFolder(const std::string& folder);
// The same as a status: the system's error, or 29 (write fault) without one.
Status syncFolderStatus(const std::string& folder);
// The temporary file of a target: "." + its name + ".tmp-" + sixteen hex digits beside it,
// hidden so that no listing of the folder picks the half-written file up.
std::string tempBeside(const std::string& target);
// Whether a name on disk is such a temporary file (of `base` only, when it is not empty).
bool isTempName(std::string_view name, std::string_view base);
// A writer holds the write lock (fcntl, of its open file description) on its temporary file
// for as long as it writes; the lock goes when the writer closes it or dies. 1 the lock is
// taken, 0 another holds it, -1 the file system has no such locks.
int lockTemp(int fd);
// fs::removeStaleTemps for a POSIX folder and a base name on disk.
int removeStaleTempsAt(const std::string& dir, const std::string& onDisk);
// Opens what stands at `path` (in the open folder `at`, AT_FDCWD for the current one) without
// waiting: a named pipe put where a file stood would hold a blocking open until someone opened
// its other end. A pipe or a socket is closed again and refused (-1, errno EACCES); a device
// gets the flag taken off, a plain file keeps it (it changes nothing there). The descriptor,
// or -1 with errno set.
int openNoWait(int at, const char* path, int flags, unsigned mode = 0);

// Creates the temporary file of a target under its writer's lock (O_EXCL, the given mode);
// the descriptor, or -1 with errno set.
int createTemp(const std::string& target, unsigned mode, std::string& temp);

} // namespace tq::fs::detail
