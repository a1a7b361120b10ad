/*
 * Turns the program's paths (drive letters, \\server\share, backslashes, CP1251 names) into POSIX
 * ones and does the file work on them, reporting failures as Win32 codes. A path given as text
 * passes through toPosix() to resolve(), which picks a base folder and then finds the components
 * below it without regard to case; the result goes to the system call. A failed call leaves its
 * code in a variable of the thread, which lastError() reads. The drive table is read from the
 * settings file at the first lookup that needs it and dropped when the start folder or the
 * settings file changes, while drives defined at run time live apart from it. AtomicFile builds on
 * File: open(), writes through file(), then commit(), and without the last step the target is left
 * as it was.
 */
#include "platform/fs.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ini.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq::fs {

namespace {

// One code for each thread, so a failure elsewhere does not overwrite it. Success does not reset
// it: the value means something only right after a call that reported failure.
thread_local uint32_t tLastError = 0;

uint32_t fail(uint32_t code) {
    tLastError = code;
    return code;
}

// Takes errno as an argument because any call made before the translation could change it. Always
// answers false, so that callers can return it directly.
bool failErrno(int err) {
    tLastError = win32FromErrno(err);
    return false;
}

bool isSep(char c) {
    return c == '\\' || c == '/';
}

// ---- Program folders --------------------------------------------------------------------------

std::mutex gFoldersMutex;
// This and the settings file's name are guarded by gFoldersMutex. Empty means not decided yet:
// startFolder() fills it on first use.
std::string gStartFolder;
std::string gSettingsFile = "TQ_EXD.ini";

std::string currentFolder() {
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf))
        return buf;
    return "/";
}

// The parent of "/" is "/" itself, so climbing repeatedly stops at the root. A name without a
// slash has the parent ".".
std::string posixParent(const std::string& p) {
    auto k = p.find_last_of('/');
    if (k == std::string::npos)
        return ".";
    if (k == 0)
        return "/";
    return p.substr(0, k);
}

std::string posixBase(const std::string& p) {
    auto k = p.find_last_of('/');
    return k == std::string::npos ? p : p.substr(k + 1);
}

// ---- The drive table --------------------------------------------------------------------------

struct Mapping {
    std::string target; // as given (program path)
    std::string posix;  // resolved when defined
};

// Guarded by gDrivesMutex. The table and the shares come from the settings file and can be reread
// at any time; the run-time mappings exist only here, so reloadDrives() leaves them alone.
struct Drives {
    bool loaded = false;
    std::map<char, std::string> table;            // letter (upper) -> POSIX folder
    std::map<std::string, std::string> shares;    // upper "\\SERVER\SHARE" -> POSIX folder
    // A stack for each letter: the last mapping is in force, and removing it brings back the one
    // before.
    std::map<char, std::vector<Mapping>> runtime; // latest last
};

std::recursive_mutex gDrivesMutex;
Drives gDrives;
// The settings file itself may name a drive: while its table is read, drives resolve to their
// defaults.
thread_local bool tLoadingDrives = false;

// Adds a slash only where one is missing, so the root "/" and "a" give "/a" and not "//a".
std::string joinPosix(const std::string& a, const std::string& b) {
    if (a.empty())
        return b;
    if (a.back() == '/')
        return a + b;
    return a + "/" + b;
}

// With useTable false, drive letters and shares go to their default folders under the start
// folder, without consulting the settings or the run-time mappings.
std::string resolve(std::string_view path, bool useTable);

// A folder setting: POSIX absolute, or relative to the start folder.
std::string settingFolder(const std::string& value) {
    std::string v = value;
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
        v.pop_back();
    // The table is not used here, since it is only being filled: a setting whose value names a
    // drive means that drive's default folder, whatever the other entries say.
    return resolve(v, false);
}

// Call with gDrivesMutex held. Other threads then wait for the complete table, while this thread,
// if reading the settings leads back to resolve(), gets the defaults through tLoadingDrives
// instead of recursing.
void loadDrives() {
    if (gDrives.loaded || tLoadingDrives)
        return;
    tLoadingDrives = true;
    gDrives.loaded = true;
    std::string file = settingsFile();
    for (const std::string& key : ini::keys(file, "Drives")) {
        std::string value = ini::getString(file, "Drives", key);
        if (value.empty())
            continue;
        if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
            gDrives.table[static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])))] =
                settingFolder(value);
        } else if (key.size() > 2 && key[0] == '\\' && key[1] == '\\') {
            // The key is brought to the form shareFromTable() builds: capitals and no trailing
            // backslash. "\\srv\docs\" is stored as "\\SRV\DOCS" and so is found for "\\Srv\Docs".
            std::string k = upper1251(key);
            while (!k.empty() && k.back() == '\\')
                k.pop_back();
            gDrives.shares[k] = settingFolder(value);
        }
    }
    tLoadingDrives = false;
}

// POSIX folder of a drive letter (the latest run-time mapping, the table, the default).
std::string driveFolder(char letter) {
    // Lookups use the capital letter and the default folder the small one: "c" and "C" both look
    // for 'C' and, when nothing is defined, give drives/c under the start folder.
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    std::lock_guard lock(gDrivesMutex);
    auto rt = gDrives.runtime.find(letter);
    // A letter whose mappings were all removed keeps an empty list, so finding the letter is not
    // enough.
    if (rt != gDrives.runtime.end() && !rt->second.empty())
        return rt->second.back().posix;
    loadDrives();
    auto it = gDrives.table.find(letter);
    if (it != gDrives.table.end())
        return it->second;
    return joinPosix(startFolder(),
                     std::string("drives/") +
                         static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
}

// A share named in the table: its folder; otherwise empty (the default net/server/share).
std::string shareFromTable(std::string_view server, std::string_view share) {
    std::string key = upper1251("\\\\" + std::string(server) + "\\" + std::string(share));
    std::lock_guard lock(gDrivesMutex);
    loadDrives();
    auto it = gDrives.shares.find(key);
    return it != gDrives.shares.end() ? it->second : std::string();
}

// ---- Resolution -------------------------------------------------------------------------------

// A name on disk in CP1251. Names are UTF-8 as we write them; a name that is not UTF-8 was
// made by a tool that wrote the CP1251 bytes themselves, and it is taken as it stands, so that
// it can be listed and opened again.
std::string diskToCp1251(std::string_view name) {
    return isValidUtf8(name) ? utf8ToCp1251(name) : std::string(name);
}

// Does not follow links: a dangling link counts as present, so resolve() keeps its name instead of
// searching for another spelling.
bool lexists(const std::string& p) {
    struct ::stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// The on-disk name in `folder` that equals `name` (CP1251) without regard to case.
bool findNoCase(const std::string& folder, std::string_view name, std::string& found) {
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return false;
    std::string want = upper1251(name);
    bool ok = false;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..")
            continue;
        std::string cp = diskToCp1251(n);
        // CP1251 has one byte a character, so names of different lengths cannot be equal and the
        // second conversion is spared for them.
        if (cp.size() == want.size() && upper1251(cp) == want) {
            // The raw bytes from the disk are handed back, not the converted text: a name stored
            // in CP1251 could not be opened by its UTF-8 spelling.
            found = e->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(d);
    return ok;
}

// Works in three steps: choose the base folder, split the rest into components while settling "."
// and "..", then walk down from the base looking each component up on disk. The path need not
// exist; the part that is missing is returned as it was spelled, which lets the same function
// serve for files about to be created.
std::string resolve(std::string_view path, bool useTable) {
    std::string base;
    std::size_t i = 0;
    // For paths with a root of their own (a drive, a share, "/") a ".." at the top is dropped, so
    // "C:\..\x" is "C:\x". Relative paths clear this and may climb above the start folder.
    bool clampAtBase = true;
    std::vector<std::string> shareComps;
    if (!path.empty() && path[0] == '/') {
        base = "/";
        i = 1;
    } else if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        // \\server\share\rest
        std::size_t s = path.find_first_of("\\/", 2);
        std::string_view server =
            path.substr(2, s == std::string_view::npos ? std::string_view::npos : s - 2);
        std::string_view share;
        if (s != std::string_view::npos) {
            std::size_t t = path.find_first_of("\\/", s + 1);
            share = path.substr(s + 1,
                                t == std::string_view::npos ? std::string_view::npos : t - s - 1);
            // Parsing goes on from the separator after the share, or from the end when only
            // \\server\share was given.
            i = t == std::string_view::npos ? path.size() : t;
        } else {
            i = path.size();
        }
        base = useTable && !tLoadingDrives ? shareFromTable(server, share) : std::string();
        if (base.empty()) {
            // net/server/share under the start folder, each found without regard to case.
            base = joinPosix(startFolder(), "net");
            // Server and share become ordinary components so that they too are matched without
            // regard to case; the floor below keeps ".." from removing them.
            shareComps = {std::string(server), std::string(share)};
        }
    } else if (path.size() >= 2 && path[1] == ':' &&
               std::isalpha(static_cast<unsigned char>(path[0]))) {
        if (useTable && !tLoadingDrives)
            base = driveFolder(path[0]);
        else
            base =
                joinPosix(startFolder(),
                          std::string("drives/") +
                              static_cast<char>(std::tolower(static_cast<unsigned char>(path[0]))));
        i = 2;
    } else {
        base = startFolder();
        clampAtBase = false;
    }

    std::vector<std::string> comps = shareComps; // CP1251 names below base
    const std::size_t floor = comps.size();      // ".." never climbs above the share
    std::vector<std::string> upFromBase;
    while (i < path.size()) {
        while (i < path.size() && isSep(path[i]))
            ++i;
        std::size_t j = i;
        while (j < path.size() && !isSep(path[j]))
            ++j;
        // Trailing separators end the path here; repeated ones inside it were skipped above, so
        // "a\\b" and "a\b" are the same.
        if (j == i)
            break;
        std::string_view c = path.substr(i, j - i);
        i = j;
        if (c == ".")
            continue;
        if (c == "..") {
            if (comps.size() > floor)
                comps.pop_back();
            else if (!clampAtBase)
                upFromBase.push_back("..");
            continue;
        }
        comps.push_back(std::string(c));
    }

    std::string cur = base;
    for (std::size_t k = 0; k < upFromBase.size(); ++k)
        cur = posixParent(cur);
    bool look = true;
    for (const std::string& c : comps) {
        std::string utf = cp1251ToUtf8(c);
        std::string next = joinPosix(cur, utf);
        // The exact spelling is tried first, which spares reading the folder in the usual case and
        // prefers the exact name where two differ only in case.
        if (look && !lexists(next)) {
            std::string found;
            if (findNoCase(cur, c, found))
                next = joinPosix(cur, found);
            else
                look = false; // nothing below a missing component exists
        }
        cur = std::move(next);
    }
    return cur;
}

// ---- Errors and stat --------------------------------------------------------------------------

uint32_t attribOf(const std::string& posix, const struct ::stat& st, bool link) {
    // For a link, `st` describes what it points to, and only the link flag tells that the entry
    // itself is a link. Read-only looks at the owner's write bit alone, whoever runs the program.
    uint32_t a = 0;
    if (S_ISDIR(st.st_mode))
        a |= AttrDirectory;
    else if (S_ISREG(st.st_mode))
        a |= AttrArchive;
    else
        a |= AttrSystem;
    if (!(st.st_mode & S_IWUSR))
        a |= AttrReadOnly;
    std::string b = posixBase(posix);
    if (!b.empty() && b[0] == '.')
        a |= AttrHidden;
    if (link)
        a |= AttrLink;
    return a;
}

void fillInfo(Info& info, const std::string& posix, const struct ::stat& st, bool link) {
    info.size = static_cast<uint64_t>(st.st_size);
    DateTime dt = localFromEpoch(st.st_mtim.tv_sec);
    info.date = dt.date;
    info.time = dt.time;
    info.attrib = attribOf(posix, st, link);
}

// The Win32 code of a path that was not found: 3 when a folder on the way is missing.
bool failNotFound(const std::string& posix) {
    // Tells code 2 from code 3 by looking at the parent: for /a/b/c the answer is 2 when /a/b is a
    // folder, and 3 when it is missing or is a file.
    struct ::stat st;
    std::string parent = posixParent(posix);
    if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        fail(3);
    else
        fail(2);
    return false;
}

bool failOpen(int err, const std::string& posix) {
    if (err == ENOENT)
        return failNotFound(posix);
    return failErrno(err);
}

// Sixteen hexadecimal digits. The names are only unlikely to repeat; uniqueness comes from the
// callers, which create with an exclusive flag and try again when the name is taken.
std::string randomSuffix() {
    static thread_local std::mt19937_64 rng{std::random_device{}() ^
                                            (static_cast<uint64_t>(getpid()) << 32)};
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng()));
    return buf;
}

// Flushes the folder's own entries, since syncing a file does not by itself make its new name
// durable after a rename. commit() ignores the answer: by then the new file is already in place.
bool syncFolder(const std::string& folder) {
    int d = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0)
        return false;
    ::fsync(d);
    ::close(d);
    return true;
}

bool setTimesFd(int fd, int32_t date, int32_t time) {
    struct timespec ts[2];
    ts[0].tv_sec = epochFromLocal(date, time);
    ts[0].tv_nsec = 0;
    ts[1] = ts[0];
    if (::futimens(fd, ts) != 0)
        return failErrno(errno);
    return true;
}

bool copyFd(int in, int out) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failErrno(errno);
        }
        if (n == 0)
            return true;
        ssize_t off = 0;
        // A write may take fewer bytes than asked, so the rest of the block is sent again from
        // where it stopped.
        while (off < n) {
            ssize_t w = ::write(out, buf + off, static_cast<std::size_t>(n - off));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return failErrno(errno);
            }
            off += w;
        }
    }
}

// The source is opened and examined before the target, so a missing source or a folder does not
// create or truncate anything.
bool copyPosix(const std::string& from, const std::string& to, bool failIfExists) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failOpen(errno, from);
    struct ::stat st;
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(in);
        fail(5);
        return false;
    }
    // O_EXCL makes the check and the creation one step: a file that another process makes in
    // between is refused with 80 and not overwritten.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    int out = ::open(to.c_str(), flags, st.st_mode & 0777);
    if (out < 0) {
        // Kept because close() may change errno before it is examined.
        int e = errno;
        ::close(in);
        if (e == EEXIST)
            fail(80);
        else
            failOpen(e, to);
        return false;
    }
    bool ok = copyFd(in, out);
    if (ok) {
        // Set after the contents, because each write would move the modification time forward
        // again.
        struct timespec ts[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, ts);
    }
    ::close(in);
    // A delayed write error may show only at close, so it fails the copy; an earlier failure keeps
    // its own code.
    if (::close(out) != 0 && ok)
        ok = failErrno(errno);
    return ok;
}

} // namespace

// ---- Folders of the program --------------------------------------------------------------------

const std::string& startFolder() {
    std::lock_guard lock(gFoldersMutex);
    // The current folder is taken once, at the first request; a later change of the process's
    // current folder does not move the start folder.
    if (gStartFolder.empty())
        gStartFolder = currentFolder();
    return gStartFolder;
}

void setStartFolder(const std::string& posixFolder) {
    {
        // The lock is released before reloadDrives() takes gDrivesMutex. loadDrives() takes the
        // two in the other order, drives first and then folders, so holding both here could
        // deadlock.
        std::lock_guard lock(gFoldersMutex);
        gStartFolder = posixFolder;
        while (gStartFolder.size() > 1 && gStartFolder.back() == '/')
            gStartFolder.pop_back();
    }
    reloadDrives();
}

const std::string& programFolder() {
    static const std::string folder = [] {
        char buf[PATH_MAX];
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0)
            return currentFolder();
        // readlink() does not terminate its result; the size passed above leaves one byte for
        // this.
        buf[n] = 0;
        return posixParent(buf);
    }();
    return folder;
}

std::string settingsFile() {
    std::lock_guard lock(gFoldersMutex);
    return gSettingsFile;
}

void setSettingsFile(std::string_view path) {
    {
        std::lock_guard lock(gFoldersMutex);
        // An empty path returns to the default name. As above, the table is reloaded only after
        // this lock is released.
        gSettingsFile = path.empty() ? std::string("TQ_EXD.ini") : std::string(path);
    }
    reloadDrives();
}

void reloadDrives() {
    std::lock_guard lock(gDrivesMutex);
    // Nothing is read here; the next lookup that needs the table reads it.
    gDrives.loaded = false;
    gDrives.table.clear();
    gDrives.shares.clear();
}

// ---- Path mapping ------------------------------------------------------------------------------

std::string toPosix(std::string_view path) {
    return resolve(path, true);
}

std::string fromPosix(std::string_view posixPath) {
    // Only the character set changes: the result is still a path with slashes from the root, not
    // one with a drive letter. resolve() accepts that form, so it can be passed back to the
    // functions here.
    return diskToCp1251(posixPath);
}

// ---- Drives ------------------------------------------------------------------------------------

namespace {
bool deviceLetter(std::string_view device, char& letter) {
    if (device.size() != 2 || device[1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(device[0])))
        return false;
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(device[0])));
    return true;
}
} // namespace

// Puts a new mapping over the earlier ones of the letter. With C: standing for /srv/c, defining C:
// as "C:\work" gives /srv/c/work and not an endless reference to itself, as the folder is resolved
// once, here. The target is not checked for existence.
bool defineDrive(std::string_view device, std::string_view target) {
    char letter;
    if (!deviceLetter(device, letter) || target.empty()) {
        fail(87);
        return false;
    }
    // A target naming a drive resolves through what stands now, as the system does.
    std::string posix = toPosix(target);
    std::lock_guard lock(gDrivesMutex);
    gDrives.runtime[letter].push_back({std::string(target), posix});
    return true;
}

// Searches from the latest mapping back and removes the first hit; an empty target hits the
// latest. Without exactMatch the target is a prefix: with "D:\A" and then "D:\AB" defined,
// removing "D:\A" takes away "D:\AB", while with exactMatch it skips that one and removes "D:\A".
bool removeDrive(std::string_view device, std::string_view target, bool exactMatch) {
    char letter;
    if (!deviceLetter(device, letter)) {
        fail(87);
        return false;
    }
    std::lock_guard lock(gDrivesMutex);
    auto it = gDrives.runtime.find(letter);
    if (it == gDrives.runtime.end() || it->second.empty()) {
        fail(2);
        return false;
    }
    auto& v = it->second;
    for (std::size_t k = v.size(); k-- > 0;) {
        const std::string& t = v[k].target;
        bool hit = target.empty() ||
                   (exactMatch ? equalNoCase1251(t, target)
                               : t.size() >= target.size() &&
                                     equalNoCase1251(std::string_view(t).substr(0, target.size()),
                                                     target));
        if (hit) {
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(k));
            return true;
        }
    }
    fail(2);
    return false;
}

// Run-time targets are answered as they were given, latest first, with a NUL between them, so the
// result must be read by its length and not as a C string. Without any, the answer is the folder
// from the table or the default, whether it exists or not.
std::string queryDrive(std::string_view device) {
    char letter;
    if (!deviceLetter(device, letter)) {
        fail(87);
        return {};
    }
    {
        std::lock_guard lock(gDrivesMutex);
        auto it = gDrives.runtime.find(letter);
        if (it != gDrives.runtime.end() && !it->second.empty()) {
            std::string out;
            for (auto m = it->second.rbegin(); m != it->second.rend(); ++m) {
                // A stored target is never empty, as defineDrive() refuses that, so empty output
                // means the first item.
                if (!out.empty())
                    out += '\0';
                out += m->target;
            }
            return out;
        }
    }
    return fromPosix(driveFolder(letter));
}

// Answers 1 when the root has another form or its folder does not exist, 3 for a drive letter and
// 4 for a share. Only the spelling decides between the last two: a letter defined onto a share is
// still 3.
int driveType(std::string_view root) {
    std::string folder;
    bool net = false;
    if (root.size() >= 2 && root[1] == ':' && std::isalpha(static_cast<unsigned char>(root[0]))) {
        folder = driveFolder(root[0]);
    } else if (root.size() > 2 && root[0] == '\\' && root[1] == '\\') {
        folder = toPosix(root);
        net = true;
    } else {
        return 1;
    }
    struct ::stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 1;
    return net ? 4 : 3;
}

// ---- Names and masks ---------------------------------------------------------------------------

namespace {
// Matches the whole name in one pass, remembering only the last star. On a mismatch that star
// takes one more character and matching resumes after it. For "abcb" and "*b" the star first takes
// "a", the mask ends at the first "b" with "cb" left over, so the star grows to "abc" and the last
// "b" matches.
bool glob(std::string_view name, std::string_view mask) {
    std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        // The star is tested before the comparison of characters, so that a name which itself
        // contains '*' does not use it up as a literal.
        if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || cp1251Upper(static_cast<unsigned char>(mask[m])) ==
                                          cp1251Upper(static_cast<unsigned char>(name[n])))) {
            ++m;
            ++n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end may stand for nothing; a '?' left over may not, so "a?" does not match
    // "a".
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}
} // namespace

bool matchMask(std::string_view name, std::string_view mask) {
    if (mask.find_first_of("\\/") != std::string_view::npos)
        return false;
    while (!mask.empty() && mask.back() == ' ')
        mask.remove_suffix(1);
    // "*.*" takes names without a dot as well, which glob() alone would refuse.
    if (mask.empty() || mask == "*" || mask == "*.*")
        return true;
    if (glob(name, mask))
        return true;
    // "name.*" also stands for "name" without an extension, "name." for exactly that.
    if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
        glob(name, mask.substr(0, mask.size() - 2)))
        return true;
    if (mask.back() == '.' && name.find('.') == std::string_view::npos &&
        glob(name, mask.substr(0, mask.size() - 1)))
        return true;
    return false;
}

bool matchMasks(std::string_view name, std::string_view masks) {
    if (masks.empty())
        return true;
    std::size_t i = 0;
    for (;;) {
        std::size_t j = masks.find('|', i);
        std::string_view m =
            masks.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
        while (!m.empty() && m.front() == ' ')
            m.remove_prefix(1);
        // Empty pieces are skipped because matchMask() takes an empty mask as "everything":
        // "*.txt|" must still mean only "*.txt".
        if (!m.empty() && matchMask(name, m))
            return true;
        if (j == std::string_view::npos)
            return false;
        i = j + 1;
    }
}

bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        // Compared as unsigned: the Cyrillic letters of CP1251 are above 127 and as a signed char
        // would be negative and fall under the test for control characters.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || c == '\\' || c == '/' || c == ':' || u == 127)
            return false;
    }
    return true;
}

// ---- Errors ------------------------------------------------------------------------------------

uint32_t lastError() {
    return tLastError;
}
void setLastError(uint32_t code) {
    tLastError = code;
}

// The general translation; anything not listed becomes 31. Where the operation gives a more exact
// meaning the caller sets the code itself, such as 183 instead of 80 for an existing folder.
uint32_t win32FromErrno(int err) {
    switch (err) {
    case 0:
        return 0;
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
        return 5;
    case EBADF:
        return 6;
    case ENOMEM:
        return 8;
    case EXDEV:
        return 17;
    case EROFS:
        return 19;
    case EBUSY:
    case ETXTBSY:
        return 32;
    case EAGAIN:
        return 33;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 112;
    case EEXIST:
        return 80;
    case EINVAL:
        return 87;
    case EPIPE:
        return 109;
    case ENAMETOOLONG:
        return 206;
    case ENOTEMPTY:
        return 145;
    case ENOSYS:
    case EOPNOTSUPP:
        return 50;
    case ELOOP:
        return 1921;
    case EIO:
        return 1117;
    case EINTR:
        return 995;
    default:
        return 31;
    }
}

// ---- Queries -----------------------------------------------------------------------------------

bool exists(std::string_view path) {
    std::string p = toPosix(path);
    struct ::stat st;
    // Links are followed here, so a dangling link does not exist by this answer.
    return ::stat(p.c_str(), &st) == 0;
}

bool isDir(std::string_view path) {
    std::string p = toPosix(path);
    struct ::stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool stat(std::string_view path, Info& info) {
    std::string p = toPosix(path);
    struct ::stat st;
    // Size, date and type are those of the link's target; a second look without following only
    // sets the link flag.
    if (::stat(p.c_str(), &st) != 0)
        return failOpen(errno, p);
    struct ::stat lst;
    bool link = ::lstat(p.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
    fillInfo(info, p, st, link);
    return true;
}

bool list(std::string_view folder, std::vector<Entry>& out, std::string_view mask) {
    out.clear();
    std::string p = folder.empty() ? startFolder() : toPosix(folder);
    DIR* d = ::opendir(p.c_str());
    if (!d)
        return failOpen(errno, p);
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..")
            continue;
        Entry en;
        en.name = diskToCp1251(n);
        if (!mask.empty() && !matchMask(en.name, mask))
            continue;
        // Built from the raw name on disk, since the converted CP1251 name would not open the
        // entry.
        std::string full = joinPosix(p, e->d_name);
        struct ::stat st, lst;
        // An entry removed between the reading of the folder and this look is left out and does
        // not fail the whole listing.
        if (::lstat(full.c_str(), &lst) != 0)
            continue;
        bool link = S_ISLNK(lst.st_mode);
        if (link && ::stat(full.c_str(), &st) != 0)
            st = lst; // a dangling link: listed as what it is, a system entry
        else if (!link)
            st = lst;
        fillInfo(en.info, full, st, link);
        out.push_back(std::move(en));
    }
    ::closedir(d);
    // The system gives entries in no fixed order. Names that differ only in case are ordered by
    // their bytes, so that the result is the same every time.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        std::string ua = upper1251(a.name), ub = upper1251(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    return true;
}

// ---- Files -------------------------------------------------------------------------------------

File::~File() {
    close();
}

File::File(File&& o) noexcept : fd_(o.fd_), path_(std::move(o.path_)) {
    // The descriptor has one owner: without this the moved-from object would close it as well.
    o.fd_ = -1;
}

File& File::operator=(File&& o) noexcept {
    if (this != &o) {
        close();
        fd_ = o.fd_;
        path_ = std::move(o.path_);
        o.fd_ = -1;
    }
    return *this;
}

bool File::open(std::string_view path, Mode mode) {
    // The object is reusable, and an earlier file is closed even when the new one then fails to
    // open.
    close();
    path_ = toPosix(path);
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::Create:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case Mode::CreateNew:
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        break;
    case Mode::Append:
        flags |= O_WRONLY | O_CREAT | O_APPEND;
        break;
    }
    int fd = ::open(path_.c_str(), flags, 0666);
    if (fd < 0)
        return failOpen(errno, path_);
    struct ::stat st;
    // Opening a folder for reading succeeds on Linux, so it has to be refused here; the writing
    // modes already fail in open() with EISDIR, which also becomes 5.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        // A folder is no file, whatever the mode.
        ::close(fd);
        fail(5);
        return false;
    }
    fd_ = fd;
    return true;
}

bool File::close() {
    if (fd_ < 0)
        return true;
    int r = ::close(fd_);
    // Forgotten even when close() reports an error: Linux has released the number by then, and
    // closing it again could hit a file another thread has just opened.
    fd_ = -1;
    return r == 0 || failErrno(errno);
}

// Reads on until the buffer is full or the file ends, so a count smaller than asked means the end
// and 0 means nothing was left. An error after some bytes were read still answers -1.
int64_t File::read(void* buf, std::size_t count) {
    if (fd_ < 0) {
        fail(6);
        return -1;
    }
    std::size_t done = 0;
    char* p = static_cast<char*>(buf);
    while (done < count) {
        ssize_t n = ::read(fd_, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failErrno(errno);
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<int64_t>(done);
}

// One write, which may take fewer bytes than given; the count is returned, and writeAll() is the
// method that goes on to the end.
int64_t File::write(const void* buf, std::size_t count) {
    if (fd_ < 0) {
        fail(6);
        return -1;
    }
    for (;;) {
        ssize_t n = ::write(fd_, buf, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failErrno(errno);
            return -1;
        }
        return n;
    }
}

bool File::writeAll(const void* buf, std::size_t count) {
    const char* p = static_cast<const char*>(buf);
    while (count > 0) {
        int64_t n = write(p, count);
        if (n < 0)
            return false;
        // Without this a write that makes no progress would loop forever; it is reported as a full
        // disk.
        if (n == 0) {
            fail(112);
            return false;
        }
        p += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool File::seek(int64_t pos) {
    if (fd_ < 0) {
        fail(6);
        return false;
    }
    if (::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0)
        return failErrno(errno);
    return true;
}

int64_t File::size() const {
    struct ::stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        fail(6);
        return -1;
    }
    return static_cast<int64_t>(st.st_size);
}

bool File::sync() {
    if (fd_ < 0 || ::fsync(fd_) != 0)
        return failErrno(fd_ < 0 ? EBADF : errno);
    return true;
}

bool File::setTimes(int32_t date, int32_t time) {
    if (fd_ < 0) {
        fail(6);
        return false;
    }
    return setTimesFd(fd_, date, time);
}

bool readAll(std::string_view path, std::string& out) {
    out.clear();
    File f;
    if (!f.open(path, Mode::Read))
        return false;
    char buf[65536];
    for (;;) {
        int64_t n = f.read(buf, sizeof buf);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

bool writeAll(std::string_view path, std::string_view data) {
    File f;
    if (!f.open(path, Mode::Create))
        return false;
    if (!f.writeAll(data.data(), data.size()))
        return false;
    // The result of close() is part of the answer, because some file systems report a failed write
    // only there. The destructor would lose it.
    return f.close();
}

AtomicFile::~AtomicFile() {
    abort();
}

bool AtomicFile::open(std::string_view path) {
    // Drops an unfinished earlier file, so one object can be used for several targets in turn.
    abort();
    target_ = toPosix(path);
    struct ::stat old;
    if (::stat(target_.c_str(), &old) == 0 && S_ISDIR(old.st_mode)) {
        fail(5);
        return false;
    }
    // The temporary file stands in the target's own folder because a rename replaces a file in one
    // step only within one file system. For a target "base.dbf" the name is ".base.dbf.tmp-" and
    // sixteen hexadecimal digits.
    std::string folder = posixParent(target_);
    std::string base = posixBase(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Hidden, so that no listing of the folder picks the half-written file up.
        std::string tmp = joinPosix(folder, "." + base + ".tmp-" + randomSuffix());
        int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // The fields are set directly, as File::open() would resolve the path again and has no
            // mode that both creates exclusively and allows reading.
            file_.fd_ = fd;
            file_.path_ = tmp;
            temp_ = std::move(tmp);
            return true;
        }
        if (errno != EEXIST)
            return failOpen(errno, tmp);
    }
    fail(80);
    return false;
}

bool AtomicFile::commit() {
    if (!file_.isOpen()) {
        fail(6);
        return false;
    }
    struct ::stat old;
    // The replacement is a new file, so it would lose the permissions of the old one unless they
    // are copied before the rename.
    if (::stat(target_.c_str(), &old) == 0)
        ::fchmod(file_.fd_, old.st_mode & 07777);
    // The contents must reach the disk before the name does; otherwise a power loss after the
    // rename could leave the target's name on an empty or partial file.
    bool ok = file_.sync();
    if (!file_.close())
        ok = false;
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0)
        ok = failErrno(errno);
    if (!ok) {
        // abort() closes the file on its way and may set another code; the caller should see the
        // one that stopped the commit.
        uint32_t keep = tLastError;
        abort();
        tLastError = keep;
        return false;
    }
    // From here abort() and the destructor have nothing to delete.
    temp_.clear();
    syncFolder(posixParent(target_));
    return true;
}

// May be called at any time and repeatedly: a closed file and an empty name are both passed over.
void AtomicFile::abort() {
    file_.close();
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

bool writeAtomic(std::string_view path, std::string_view data) {
    AtomicFile f;
    // When any step fails the rest is skipped, and the destructor removes the temporary file while
    // the target keeps its old contents.
    return f.open(path) && f.file().writeAll(data.data(), data.size()) && f.commit();
}

MappedFile::~MappedFile() {
    unmap();
}

bool MappedFile::map(const File& file, bool writable) {
    unmap();
    struct ::stat st;
    if (file.fd_ < 0 || ::fstat(file.fd_, &st) != 0) {
        fail(6);
        return false;
    }
    // mmap() refuses a length of 0, so an empty file gets a code of its own here that callers can
    // tell from a real failure.
    if (st.st_size <= 0) {
        fail(1006); // nothing to map
        return false;
    }
    // The mapping covers the size the file has now; after the file grows it has to be mapped
    // again. Writing through it needs a file opened with Mode::ReadWrite, otherwise mmap() fails
    // with EACCES, code 5. The mapping stays valid after the File is closed.
    void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size),
                     writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, file.fd_, 0);
    if (p == MAP_FAILED)
        return failErrno(errno);
    data_ = static_cast<unsigned char*>(p);
    size_ = static_cast<std::size_t>(st.st_size);
    return true;
}

void MappedFile::unmap() {
    // Changes are written out before the mapping goes, so this call may wait for the disk.
    if (data_) {
        ::msync(data_, size_, MS_SYNC);
        ::munmap(data_, size_);
    }
    data_ = nullptr;
    size_ = 0;
}

namespace {

// Makes a new entry with a random name in a folder; `make` creates it and fails with EEXIST
// when the name is taken, so no two callers ever share one.
template <class Make>
bool createUnique(std::string_view folder, const std::string& stem, const char* ext, Make make,
                  std::string& path) {
    std::string f = folder.empty() ? startFolder() : toPosix(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string full = joinPosix(f, stem + randomSuffix() + ext);
        if (make(full)) {
            path = fromPosix(full);
            return true;
        }
        // `make` must leave errno from its failed call untouched, as the decision to try another
        // name rests on it.
        if (errno != EEXIST)
            return failOpen(errno, full);
    }
    fail(80);
    return false;
}

} // namespace

// The file is left in place, empty and closed, so that its name stays taken; the caller opens it
// by the returned path and deletes it in the end. Only the owner may read or write it.
bool createTempFile(std::string_view folder, std::string_view prefix, std::string& path) {
    return createUnique(folder, cp1251ToUtf8(prefix), ".tmp", [](const std::string& full) {
        int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }, path);
}

std::string tempFolder() {
    const char* t = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored, as it would depend on the current folder. The folder is not
    // checked for existence.
    std::string p = t && t[0] == '/' ? t : "/tmp";
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return fromPosix(p);
}

bool createTempFolder(std::string_view folder, std::string_view prefix, std::string& path) {
    return createUnique(folder, cp1251ToUtf8(prefix), "", [](const std::string& full) {
        return ::mkdir(full.c_str(), 0700) == 0;
    }, path);
}

bool createFolder(std::string_view path) {
    std::string p = toPosix(path);
    if (::mkdir(p.c_str(), 0777) != 0) {
        if (errno == EEXIST) {
            fail(183);
            return false;
        }
        return failOpen(errno, p);
    }
    return true;
}

// Makes each missing folder on the way down. For "/srv/a" it starts from "/", makes "/srv" and
// then "/srv/a"; those already there are passed over.
bool createFolders(std::string_view path) {
    std::string p = toPosix(path);
    std::string cur;
    std::size_t i = 0;
    if (!p.empty() && p[0] == '/') {
        cur = "/";
        i = 1;
    }
    while (i <= p.size()) {
        std::size_t j = p.find('/', i);
        if (j == std::string::npos)
            j = p.size();
        if (j > i) {
            cur = joinPosix(cur, p.substr(i, j - i));
            if (::mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST)
                return failOpen(errno, cur);
        }
        i = j + 1;
    }
    // EEXIST above may have come from a file of that name, so the end result is checked to be a
    // folder.
    struct ::stat st;
    if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        fail(3);
        return false;
    }
    return true;
}

bool removeFile(std::string_view path) {
    std::string p = toPosix(path);
    struct ::stat st;
    // Looks at the entry without following it: a link to a folder is removed as a link, while a
    // real folder is refused.
    if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        fail(5);
        return false;
    }
    if (::unlink(p.c_str()) != 0)
        return failOpen(errno, p);
    return true;
}

bool removeFolder(std::string_view path) {
    std::string p = toPosix(path);
    if (::rmdir(p.c_str()) != 0) {
        if (errno == ENOTDIR) {
            fail(267);
            return false;
        }
        return failOpen(errno, p);
    }
    return true;
}

bool rename(std::string_view from, std::string_view to, bool replace) {
    std::string a = toPosix(from), b = toPosix(to);
    struct ::stat st;
    // Checked first so that a later ENOENT can only concern the target; it is then reported
    // against `to`, usually as a missing folder. The type found here also decides about copying
    // below.
    if (::lstat(a.c_str(), &st) != 0)
        return failOpen(errno, a);
    // The flag lets the kernel refuse an existing target in the same step as the rename, with no
    // gap in which another process could create one.
    int r = ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), replace ? 0 : RENAME_NOREPLACE);
    if (r != 0 && errno == EINVAL && !replace) {
        // A file system without the no-replace flag: check, then rename.
        struct ::stat tst;
        if (::lstat(b.c_str(), &tst) == 0) {
            fail(183);
            return false;
        }
        r = ::rename(a.c_str(), b.c_str());
    }
    if (r == 0)
        return true;
    if (errno == EEXIST) {
        fail(183);
        return false;
    }
    // Only regular files are carried over to another file system; a folder ends with the code 17
    // from the call below.
    if (errno == EXDEV && S_ISREG(st.st_mode)) {
        // Another file system: copy, then remove the original.
        if (!copyPosix(a, b, !replace))
            return false;
        if (::unlink(a.c_str()) != 0)
            return failErrno(errno);
        return true;
    }
    return failOpen(errno, b);
}

bool copyFile(std::string_view from, std::string_view to, bool failIfExists) {
    return copyPosix(toPosix(from), toPosix(to), failIfExists);
}

bool setTimes(std::string_view path, int32_t date, int32_t time) {
    std::string p = toPosix(path);
    struct timespec ts[2];
    ts[0].tv_sec = epochFromLocal(date, time);
    ts[0].tv_nsec = 0;
    ts[1] = ts[0];
    // Flag 0 follows links, so the times of the target change and not those of the link. Access
    // and modification get the same moment.
    if (::utimensat(AT_FDCWD, p.c_str(), ts, 0) != 0)
        return failOpen(errno, p);
    return true;
}

} // namespace tq::fs
