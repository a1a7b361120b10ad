// fs: Windows-style paths over POSIX, and every file operation of the program.
//
// Paths inside the program are CP1251 texts the way the settings write them: "\" separators,
// drive letters ("C:\EXD\in\"), relative paths resolved against the start folder. This layer
// maps them to POSIX paths on disk (UTF-8 names): a drive letter through the drive table,
// every existing component found without regard to case. Absolute POSIX paths pass through
// unchanged. Nothing else in the program reaches the file system.
//
// A path that starts with one "\" (the root of the current drive on Windows) resolves against
// the start folder as well. ".." never climbs above a drive's or a share's folder.
//
// Every call that can fail returns a Status: success, or the Win32-style code of the failure,
// so that messages end with the error text the operator knows. The code travels with the
// result; nothing is kept per thread.
//
// The drive table: drive X is the folder drives/x/ under the start folder, unless key "X" of
// section "Drives" of the settings file names another folder (a POSIX path, or one relative
// to the start folder). A network share \\server\share is the folder net/server/share/ under
// the start folder unless that section has a key "\\server\share". Drives defined at run time
// (defineDrive) stand in front of the table until they are removed.
#pragma once

#include "platform/fs_atomic_file.h"
#include "platform/fs_file.h"
#include "platform/fs_lock_file.h"
#include "platform/fs_mapped_file.h"
#include "platform/status.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tq::fs {

// ---- Folders of the program ------------------------------------------------------------------
// The folder the program was started in (POSIX, UTF-8); relative paths resolve against it.
const std::string& startFolder();
void setStartFolder(const std::string& posixFolder);
// The folder of the running executable (POSIX, UTF-8).
const std::string& programFolder();
// The settings file whose section "Drives" (and the registry sections) we read; a program
// path. Default "TQ_EXD.ini" in the start folder. Setting it drops the loaded drive table.
std::string settingsFile();
void setSettingsFile(std::string_view path);
// Forgets the drive table read from the settings (it is read again on next use).
void reloadDrives();

// ---- Path mapping ----------------------------------------------------------------------------
// CP1251 program path -> POSIX path on disk (UTF-8).
std::string toPosix(std::string_view path);
// POSIX path (UTF-8) -> CP1251 program path.
std::string fromPosix(std::string_view posixPath);

// ---- Drives ----------------------------------------------------------------------------------
// Maps a device ("X:") to a folder (a program path) in front of the table, as DefineDosDevice
// does; false (error 87) for a device that is not a letter and a colon or an empty target.
Status defineDrive(std::string_view device, std::string_view target);
// Removes a run-time mapping of the device: the one whose target equals `target` (exact) or
// begins with it (not exact); with an empty target the latest. False (error 2) when none.
Status removeDrive(std::string_view device, std::string_view target, bool exactMatch = true);
// The targets of a device, latest first, separated by NUL as QueryDosDevice gives them.
// Table drives answer with their folder; error 87 for a device that is not a letter and a
// colon.
Status queryDrive(std::string_view device, std::string& targets);
// The drive-type code of a root ("X:\" or "X:"): 3 (fixed) when its folder is there,
// 4 for a network share that is there, 1 (no root folder) otherwise.
int driveType(std::string_view root);

// ---- Names and masks -------------------------------------------------------------------------
// Windows masks: "*" any run, "?" one character, CP1251 letters without regard to case;
// "*.*" matches every name, a trailing ".*" also matches a name without that extension. A mask
// that holds a separator matches nothing: a mask names files of its folder, never another.
bool matchMask(std::string_view name, std::string_view mask);
// Several masks joined by "|"; an empty list matches every name.
bool matchMasks(std::string_view name, std::string_view masks);
// A name that stays inside its folder and that any file system of ours can hold: not empty,
// not "." or "..", no separators, no drive colon, no control characters, none of the characters
// Windows forbids in a name (* ? " < > |), at most kMaxNameBytes bytes once written on disk.
// Every file name made from a value received from outside goes through this once the whole
// name is built, before it is joined to a folder.
inline constexpr std::size_t kMaxNameBytes = 255;
bool isPlainName(std::string_view name);

// ---- Path texts ------------------------------------------------------------------------------
// Folder and name parts of a path as text; nothing here reaches the disk. `seps` are the
// characters that end a folder: "\" and "/" as the file layer reads them, or kBackslash where
// a text counts only "\" (a "/" there stays part of the text).
inline constexpr std::string_view kSeparators = "\\/";
// One of the separators a path may use, "\\" or "/".
inline bool isSeparator(char c) {
    return c == '\\' || c == '/';
}
inline constexpr std::string_view kBackslash = "\\";

// The path ends in one of `seps` (an empty path does not).
bool endsWithSeparator(std::string_view path, std::string_view seps = kSeparators);
// The folder with "\" at its end: added unless the text is empty or ends in one of `seps`.
std::string withBackslash(std::string_view folder, std::string_view seps = kSeparators);
// The same with "/" added: a folder on disk.
std::string withSlash(std::string_view folder);
// The same with the folder's own separator: "/" for a POSIX path (it begins with "/" and
// holds no "\"), "\" for any other.
std::string withSeparator(std::string_view folder);
// The folder without the one separator at its end ("C:\EXD\" gives "C:\EXD", "C:\" gives "C:").
std::string withoutBackslash(std::string_view folder, std::string_view seps = kBackslash);
// The folder without every separator at its end ("C:\EXD\\" gives "C:\EXD").
std::string withoutSeparators(std::string_view folder, std::string_view seps = kBackslash);
// A path cut after its last separator: the folder keeps that separator ("C:\in\a.xml" gives
// "C:\in\" and "a.xml"); a path without one is all name.
struct PathParts {
    std::string_view folder;
    std::string_view name;
};
PathParts splitPath(std::string_view path, std::string_view seps = kSeparators);
// The folder part of a path with its last separator ("" when it has none).
inline std::string folderOf(std::string_view path, std::string_view seps = kSeparators) {
    return std::string(splitPath(path, seps).folder);
}
// The name after the last separator (the whole path when it has none).
inline std::string nameOf(std::string_view path, std::string_view seps = kSeparators) {
    return std::string(splitPath(path, seps).name);
}

// ---- Errors ----------------------------------------------------------------------------------
// The Win32-style code of a system error number (ENOSPC gives 112, EACCES 5, ...).
uint32_t win32FromErrno(int err);

// ---- Queries ---------------------------------------------------------------------------------
bool exists(std::string_view path);
bool isDir(std::string_view path);
// What a failed open of `path` means to the operator, in words, with what to check (the
// Win32-style code of `failure`: not found, no folder, no rights, anything else).
std::string openFailureWords(std::string_view path, Status failure);

// Attribute bits as the system gave them.
enum Attr : uint32_t {
    AttrReadOnly = 1,
    AttrHidden = 2, // names beginning with "."
    AttrSystem = 4, // anything that is neither a file nor a folder (devices, sockets, pipes)
    AttrDirectory = 16,
    AttrArchive = 32, // every ordinary file
    AttrLink = 1024,  // a symbolic link (listings never descend into one)
};

struct Info {
    uint64_t size = 0;
    int32_t date = 0; // last write, local time, runtime day number
    int32_t time = 0; // last write, runtime time
    uint32_t attrib = 0;
};
Status stat(std::string_view path, Info& info);

// What tells one version of a file from another for a cache: device, inode, size and the
// write time in nanoseconds; `present` is false when the path names no regular file. A file
// rewritten within one clock tick at the same size keeps its stamp, so a cache drops what
// its own writes change.
struct Stamp {
    bool present = false;
    uint64_t dev = 0, ino = 0, size = 0;
    long long mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
};
// `posixPath` as toPosix gives it.
Stamp stampOf(const std::string& posixPath);

struct Entry {
    std::string name; // CP1251
    Info info;
    // The file's bytes, when the listing read them (see ReadAhead).
    std::optional<std::string> bytes;
};
// The entries of a folder whose names match the mask ("" = all), "." and ".." never, sorted
// by name without regard to case. Fails when the folder cannot be read.
Status list(std::string_view folder, std::vector<Entry>& out, std::string_view mask = {});

// What a listing reads of the files it lists, for a caller that reads each of them next: a
// plain file of at most `each` bytes is read whole with the look it is listed by (its name
// looked up once for both), while the bytes read come to at most `total`. What it leaves
// unread (larger files, links, files past the total, a file that changed while read) is
// listed as list() lists it.
struct ReadAhead {
    std::size_t each = 0;
    std::size_t total = 0;
};
Status list(std::string_view folder, std::vector<Entry>& out, std::string_view mask,
            const ReadAhead& ahead);
// For a folder of message files, which are a few kilobytes each.
inline constexpr ReadAhead kReadMessageFiles{64u << 10, 32u << 20};

// ---- Files -----------------------------------------------------------------------------------
// fs::File, fs::AtomicFile and fs::MappedFile have headers of their own (included here).

Status readAll(std::string_view path, std::string& out);
// Creates or truncates the file and writes the data.
Status writeAll(std::string_view path, std::string_view data);
// Many files written into one folder by one operation (an archive unpacked into it). The
// folder's names are read once when it is opened; each file is then found by its name
// without regard to case, or made as named, without another look at the folder. Files
// others add to the folder while the operation runs are not seen by it. A folder too large
// to keep its names is searched for each file as writeAll() does.
class FolderWriter {
public:
    FolderWriter() = default;
    FolderWriter(FolderWriter&& o) noexcept;
    FolderWriter& operator=(FolderWriter&& o) noexcept;
    ~FolderWriter();

    // The folder must be there. It is held open: the files written later are made in the
    // folder found now, whatever is renamed or put in place of its path meanwhile.
    Status open(std::string_view folder);
    bool isOpen() const { return !posix_.empty(); }
    // Lets the folder go (its descriptor): the next file written finds it again by its path.
    // A caller that writes into many folders holds few of them so.
    void releaseFolder();
    // Creates or replaces the file `name` (a plain name, see isPlainName; error 123
    // otherwise) in the folder with the data, as writeWith does.
    Status writeAll(std::string_view name, std::string_view data);
    // The same for data written in pieces: `fill` writes them through the file it is given.
    // The file is made without a name or under a temporary one beside the target, synced, and
    // put in place only when `fill` succeeds, then the folder is synced: a kill or a power cut
    // leaves the file whole under its name or the one that was there. Otherwise the failure
    // is returned and the file that was there stays as it was.
    using FileFill = Status (*)(File& file, void* context);
    Status writeWith(std::string_view name, FileFill fill, void* context);
    // Batched: writeAll and writeWith write each file under a temporary name beside its own,
    // unsynced, and commit() puts them all in place: one sync of the file system for all their
    // bytes, the renames, then one sync of the folder. Many small files so cost no sync each,
    // and a kill or a power cut still leaves each of them whole under its name or not there
    // (the file that was there, until its rename). Files written and not committed are
    // removed when the writer goes.
    void setBatched(bool batched) { batched_ = batched; }
    Status commit();

private:
    Status writeBatched(std::string path, FileFill fill, void* context);
    static Status openPartFile(const std::string& target, File& f);
    void dropPending();

    std::string pathOnDisk(std::string_view name, bool& added);

    // The held folder, found again by its path when it was let go; -1 when it cannot be.
    int heldFolder();

    std::string folder_; // as given
    std::string posix_;
    int folderFd_ = -1; // the folder itself, for files made and linked in relative to it
    bool kept_ = false;
    // CP1251 upper case -> name on disk; empty when the folder has the name in several
    // spellings (the one written exactly is then looked for on disk).
    std::unordered_map<std::string, std::string> byUpper_;
    bool batched_ = false;
    // Written and waiting for commit(): the temporary and the target, as paths on disk.
    std::vector<std::pair<std::string, std::string>> pending_;
};

// For files we own (settings, journals): the data goes to a fresh temporary file beside the
// target, is synced, and replaces the target in one rename; a crash leaves the old file or
// the new one, never a mix. An existing target keeps its permissions.
Status writeAtomic(std::string_view path, std::string_view data);
// The same for a file of secrets: it is the owner's alone (mode 0600) from its first byte on,
// whatever mode the file it replaces had.
Status writeAtomicPrivate(std::string_view path, std::string_view data);
// A new file that others take from its folder (a transport file, a report handed over): written
// and synced as writeAtomic does, and renamed into place only where no file of the name is
// (error 80 then, and nothing is left behind). Once it returns, the whole file is on the disk.
Status writeNew(std::string_view path, std::string_view data);
// Removes what writers of writeAtomic and AtomicFile that were killed before their commit
// left in a folder ("" = the start folder): the temporary files of the target `base` (of
// every target when empty) that no running writer holds. Returns how many went.
int removeStaleTemps(std::string_view folder, std::string_view base = {});
// Creates a new empty file with a unique name in a folder ("" = the start folder); its
// program path goes to `path`. Temporary files never have fixed names.
Status createTempFile(std::string_view folder, std::string_view prefix, std::string& path);

// The system's folder for temporary files (TMPDIR when set, else /tmp) as a program path.
std::string tempFolder();
// Creates a new empty folder with a unique name that only this user may enter, in a folder
// ("" = the start folder); its program path goes to `path`.
Status createTempFolder(std::string_view folder, std::string_view prefix, std::string& path);

// One folder (error 183 when something is there already).
Status createFolder(std::string_view path);
// Every missing folder of the path.
Status createFolders(std::string_view path);
Status removeFile(std::string_view path);
// An empty folder.
Status removeFolder(std::string_view path);
// Renames or moves (across file systems too); an existing target is replaced only when asked
// (otherwise error 183). A move to another file system copies to a temporary file beside the
// target, syncs it and renames it into place before the source goes: the target is never a
// part of the file, and a failed copy (a full disk) leaves the source as it was and nothing
// beside the target. A crash after the rename may leave the file in both places. The folders
// are synced: a rename that returned is on the disk.
Status rename(std::string_view from, std::string_view to, bool replace = false);
// Copies content and last-write time through a synced temporary file beside the target that
// is renamed into place (the folder synced then): the target is the old file or the whole
// copy. Error 80 when the target is there and failIfExists is set.
Status copyFile(std::string_view from, std::string_view to, bool failIfExists = false);
Status setTimes(std::string_view path, int32_t date, int32_t time);
// Sets a file's attributes: read-only through its permissions; archive, hidden and system as
// the file's DOS attribute (extended attribute "user.DOSATTRIB", where Samba keeps it), which
// stat() and listings report from then on.
Status setAttributes(std::string_view path, uint32_t attrib);

} // namespace tq::fs
