#include "platform/fs.h"
#include "platform/fs_posix.h"

#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace tq::fs::detail {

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

std::string joinPosix(const std::string& a, const std::string& b) {
    if (a.empty())
        return b;
    if (a.back() == '/')
        return a + b;
    return a + "/" + b;
}

// A name on disk in CP1251. Names are UTF-8 as we write them; a name that is not UTF-8 was
// made by a tool that wrote the CP1251 bytes themselves, and it is taken as it stands, so that
// it can be listed and opened again.
std::string diskToCp1251(std::string_view name) {
    if (isAscii(name))
        return std::string(name);
    return isValidUtf8(name) ? utf8ToCp1251(name) : std::string(name);
}

std::string cp1251ToDisk(std::string_view name) {
    if (isAscii(name))
        return std::string(name);
    return cp1251ToUtf8(name);
}

bool isAscii(std::string_view name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace tq::fs::detail

namespace tq::fs {

using namespace detail;

namespace {

// ---- Program folders --------------------------------------------------------------------------

std::mutex gFoldersMutex;
std::string gStartFolder;
std::string gSettingsFile = "TQ_EXD.ini";

std::string currentFolder() {
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf))
        return buf;
    return "/";
}

// ---- The drive table --------------------------------------------------------------------------

struct Mapping {
    std::string target; // as given (program path)
    std::string posix;  // resolved when defined
};

struct Drives {
    bool loaded = false;
    std::map<char, std::string> table;            // letter (upper) -> POSIX folder
    std::map<std::string, std::string> shares;    // upper "\\SERVER\SHARE" -> POSIX folder
    std::map<char, std::vector<Mapping>> runtime; // latest last
};

std::recursive_mutex gDrivesMutex;
Drives gDrives;
// The settings file itself may name a drive: while its table is read, drives resolve to their
// defaults.
thread_local bool tLoadingDrives = false;

std::string resolve(std::string_view path, bool useTable);

// A folder setting: POSIX absolute, or relative to the start folder.
std::string settingFolder(const std::string& value) {
    return resolve(trimRight(value, " \t"), false);
}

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
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    std::lock_guard lock(gDrivesMutex);
    auto rt = gDrives.runtime.find(letter);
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

bool lexists(const std::string& p) {
    struct ::stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// The on-disk name in `folder` that equals `name` (CP1251) without regard to case.
// The names of folders the case-insensitive lookup has read, kept while the folder stays as
// it was (same folder, same last change): a run that writes thousands of new files into one
// folder would otherwise read the whole folder again for every name it looks up, which is
// quadratic in the number of files. Names this layer adds itself are entered as it adds
// them (noteNameAdded); any other change to a folder shows in its time of last change and
// makes the next lookup read it again.
struct FolderNames {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec changed {};
    std::unordered_map<std::string, std::string> byUpper; // CP1251 upper case -> name on disk
};

// A folder with more names than this is searched each time rather than kept.
constexpr std::size_t kMaxKeptNames = 100000;
// Folders kept at a time; the whole set is dropped when it is full.
constexpr std::size_t kMaxKeptFolders = 32;

std::mutex& namesLock() {
    static std::mutex m;
    return m;
}
std::unordered_map<std::string, FolderNames>& keptNames() {
    static std::unordered_map<std::string, FolderNames> k;
    return k;
}

bool sameFolderState(const FolderNames& f, const struct ::stat& st) {
    return f.dev == st.st_dev && f.ino == st.st_ino && f.changed.tv_sec == st.st_mtim.tv_sec &&
           f.changed.tv_nsec == st.st_mtim.tv_nsec;
}

// Reads a folder's names; false when it has too many to keep (`found` then holds the match,
// if any, of the scan).
bool readFolderNames(const std::string& folder, const std::string& want, FolderNames& f,
                     std::string& found, bool& matched) {
    DIR* d = ::opendir(folder.c_str());
    matched = false;
    if (!d)
        return false;
    bool keep = true;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..")
            continue;
        std::string up = upper1251(diskToCp1251(n));
        if (!matched && up == want) {
            found = e->d_name;
            matched = true;
        }
        if (keep) {
            f.byUpper.emplace(std::move(up), std::string(n));
            keep = f.byUpper.size() < kMaxKeptNames;
        }
    }
    ::closedir(d);
    return keep;
}

// The on-disk name in `folder` that equals `want` (CP1251 upper case); `st` is the folder's
// state, taken before the call.
bool findNoCase(const std::string& folder, const struct ::stat& st, const std::string& want,
                std::string& found) {
    std::lock_guard lock(namesLock());
    auto& kept = keptNames();
    auto it = kept.find(folder);
    if (it != kept.end() && sameFolderState(it->second, st)) {
        auto n = it->second.byUpper.find(want);
        if (n == it->second.byUpper.end())
            return false;
        struct ::stat there;
        if (::lstat(joinPosix(folder, n->second).c_str(), &there) == 0) {
            found = n->second;
            return true;
        }
        // Gone behind our back: read the folder again.
    }
    // The state is taken before the names are read: a change while reading shows next time.
    FolderNames f;
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    f.changed = st.st_mtim;
    bool matched = false;
    const bool keep = readFolderNames(folder, want, f, found, matched);
    if (it != kept.end())
        kept.erase(it);
    if (keep) {
        if (kept.size() >= kMaxKeptFolders)
            kept.clear();
        kept.emplace(folder, std::move(f));
    }
    return matched;
}

bool findNoCase(const std::string& folder, std::string_view name, std::string& found) {
    struct ::stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return findNoCase(folder, st, upper1251(name), found);
}

// The name on disk of `name` (CP1251; `utf` is its UTF-8 form) in a folder that is there
// (`st` its state): `utf` when that name is there, else the one that equals it without regard
// to case, else `utf` (nothing of that name is there). The folder's kept names answer the
// common cases without a look at the disk: no such name in any case, or the name exactly.
std::string nameIn(const std::string& folder, const struct ::stat& st, std::string_view name,
                   const std::string& utf) {
    const std::string want = upper1251(name);
    {
        std::lock_guard lock(namesLock());
        auto& kept = keptNames();
        auto it = kept.find(folder);
        if (it != kept.end() && sameFolderState(it->second, st)) {
            auto n = it->second.byUpper.find(want);
            if (n == it->second.byUpper.end() || n->second == utf)
                return utf;
            // There in another case: the name as asked may be there as well.
        }
    }
    const std::string exact = joinPosix(folder, utf);
    if (lexists(exact))
        return utf;
    std::string found;
    return findNoCase(folder, st, want, found) ? found : utf;
}

void noteAdded(const std::string& posix) {
    const std::string folder = posixParent(posix);
    std::lock_guard lock(namesLock());
    auto& kept = keptNames();
    auto it = kept.find(folder);
    if (it == kept.end())
        return;
    struct ::stat st;
    if (::stat(folder.c_str(), &st) != 0 || it->second.dev != st.st_dev ||
        it->second.ino != st.st_ino || it->second.byUpper.size() >= kMaxKeptNames) {
        kept.erase(it);
        return;
    }
    const std::string base = posixBase(posix);
    it->second.byUpper.emplace(upper1251(diskToCp1251(base)), base);
    it->second.changed = st.st_mtim;
}

std::string resolve(std::string_view path, bool useTable) {
    std::string base;
    std::size_t i = 0;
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
            i = t == std::string_view::npos ? path.size() : t;
        } else {
            i = path.size();
        }
        base = useTable && !tLoadingDrives ? shareFromTable(server, share) : std::string();
        if (base.empty()) {
            // net/server/share under the start folder, each found without regard to case.
            base = joinPosix(startFolder(), "net");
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
        while (i < path.size() && isSeparator(path[i]))
            ++i;
        std::size_t j = i;
        while (j < path.size() && !isSeparator(path[j]))
            ++j;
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
    if (!comps.empty()) {
        // The folder of the last name, as written, is there: then every step on the way is
        // there as written too, and only the last name needs looking up. This is the road of
        // every file made in a folder that exists (a run that writes thousands of them).
        std::string folder = cur;
        for (std::size_t k = 0; k + 1 < comps.size(); ++k)
            folder = joinPosix(folder, cp1251ToUtf8(comps[k]));
        struct ::stat st;
        if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return joinPosix(folder, nameIn(folder, st, comps.back(), cp1251ToUtf8(comps.back())));
    }
    bool look = true;
    for (const std::string& c : comps) {
        std::string utf = cp1251ToUtf8(c);
        std::string next = joinPosix(cur, utf);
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

} // namespace

// ---- Many files into one folder ---------------------------------------------------------------

FolderWriter::FolderWriter(FolderWriter&& o) noexcept
    : folder_(std::move(o.folder_)), posix_(std::move(o.posix_)), folderFd_(o.folderFd_),
      kept_(o.kept_), byUpper_(std::move(o.byUpper_)), batched_(o.batched_),
      pending_(std::move(o.pending_)) {
    o.posix_.clear();
    o.folderFd_ = -1;
    o.pending_.clear();
}

FolderWriter& FolderWriter::operator=(FolderWriter&& o) noexcept {
    if (this != &o) {
        dropPending();
        releaseFolder();
        folder_ = std::move(o.folder_);
        posix_ = std::move(o.posix_);
        folderFd_ = o.folderFd_;
        kept_ = o.kept_;
        byUpper_ = std::move(o.byUpper_);
        batched_ = o.batched_;
        pending_ = std::move(o.pending_);
        o.posix_.clear();
        o.folderFd_ = -1;
        o.pending_.clear();
    }
    return *this;
}

FolderWriter::~FolderWriter() {
    dropPending();
    releaseFolder();
}

void FolderWriter::dropPending() {
    for (const auto& [temp, target] : pending_)
        ::unlink(temp.c_str());
    pending_.clear();
}

// A new file under a temporary name of its own beside `target` (a path on disk), open for
// writing in `f`.
Status FolderWriter::openPartFile(const std::string& target, File& f) {
    const std::string folderOnDisk = target.substr(0, target.find_last_of('/'));
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; !f.isOpen(); ++attempt) {
        std::string temp = joinPosix(folderOnDisk, ".tq_" + std::to_string(::getpid()) + "_" +
                                                       std::to_string(serial++) + ".part");
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100))
            return failOpen(errno, temp);
        if (fd >= 0) {
            f.fd_ = fd;
            f.path_ = std::move(temp);
        }
    }
    return Status();
}

// A file of a batch: written whole under a temporary name in the target's folder, unsynced,
// and noted for commit(); the temporary is removed when `fill` fails.
Status FolderWriter::writeBatched(std::string path, FileFill fill, void* context) {
    File f;
    if (Status st = openPartFile(path, f); !st)
        return st;
    const std::string temp = f.posixPath();
    Status st = fill(f, context);
    if (Status closed = f.close(); st && !closed)
        st = closed;
    if (!st) {
        ::unlink(temp.c_str());
        return st;
    }
    pending_.emplace_back(temp, std::move(path));
    return Status();
}

Status FolderWriter::commit() {
    if (pending_.empty())
        return Status();
    // The bytes of every file of the batch on the disk before any of their names: one sync of
    // the file system they were written on (the folder's).
    const int fd = heldFolder();
    Status st;
    if (fd < 0)
        st = failOpen(errno, posix_);
    else if (::syncfs(fd) != 0)
        st = failErrno(errno);
    std::size_t placed = 0;
    // rename() puts each in place of whatever is there, a link planted under the name included,
    // which it never follows.
    for (; st && placed < pending_.size(); ++placed)
        if (::rename(pending_[placed].first.c_str(), pending_[placed].second.c_str()) != 0)
            st = failErrno(errno);
    if (!st && placed > 0)
        --placed; // the one whose rename failed is still under its temporary name
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(placed));
    dropPending();
    if (placed > 0) {
        Status synced = syncFolderStatus(posix_);
        if (st && !synced)
            st = synced;
    }
    return st;
}

void FolderWriter::releaseFolder() {
    if (folderFd_ >= 0)
        ::close(folderFd_);
    folderFd_ = -1;
}

int FolderWriter::heldFolder() {
    if (folderFd_ < 0 && isOpen())
        folderFd_ = ::open(posix_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return folderFd_;
}

Status FolderWriter::open(std::string_view folder) {
    releaseFolder();
    folder_.assign(folder);
    posix_.clear();
    byUpper_.clear();
    kept_ = false;
    std::string posix = toPosix(folder);
    const int fd = ::open(posix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failOpen(errno, posix);
    // The listing reads through a descriptor of its own: the folder's stays where it is.
    const int listFd = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!d) {
        const int err = errno;
        if (listFd >= 0)
            ::close(listFd);
        ::close(fd);
        return failOpen(err, posix);
    }
    folderFd_ = fd;
    kept_ = true;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..")
            continue;
        auto [it, added] = byUpper_.emplace(upper1251(diskToCp1251(n)), std::string(n));
        if (!added)
            it->second.clear(); // several spellings
        if (byUpper_.size() >= kMaxKeptNames) {
            kept_ = false;
            byUpper_.clear();
            break;
        }
    }
    ::closedir(d);
    posix_ = std::move(posix);
    return Status();
}

// The file's path on disk when the folder's names are kept (empty when it must be looked
// for as fs::writeAll does); `added` is set when the name is new to the folder.
std::string FolderWriter::pathOnDisk(std::string_view name, bool& added) {
    added = false;
    if (!kept_)
        return {};
    std::string upper = upper1251(name);
    std::string onDisk = cp1251ToUtf8(name);
    auto it = byUpper_.find(upper);
    if (it != byUpper_.end()) {
        if (!it->second.empty())
            onDisk = it->second;
        else if (!lexists(joinPosix(posix_, onDisk)))
            return {};
    } else {
        added = true;
        byUpper_.emplace(std::move(upper), onDisk);
    }
    return joinPosix(posix_, onDisk);
}

namespace {

// Where a file of a folder writer is made: the held folder and the file's name in it, or,
// for a file looked for by its whole path, that path from the current folder.
struct MadeAt {
    int at = AT_FDCWD;
    const char* name = nullptr;
};

MadeAt madeAt(int folderFd, const std::string& path, bool inFolder) {
    if (inFolder && folderFd >= 0)
        return {folderFd, path.c_str() + path.find_last_of('/') + 1};
    return {AT_FDCWD, path.c_str()};
}

// Links a file made without a name (O_TMPFILE) in under `name` of the folder `at`; 0, or -1
// with errno. The file's own descriptor names it where the system allows that to its owner
// (AT_EMPTY_PATH); otherwise it is named through /proc, and that road is kept from then on.
int linkUnnamed(int fd, int at, const char* name) {
    static std::atomic<int> byDescriptor{-1}; // not known yet, 1 allowed, 0 refused
    const int known = byDescriptor.load(std::memory_order_relaxed);
    if (known != 0) {
        if (::linkat(fd, "", at, name, AT_EMPTY_PATH) == 0) {
            if (known < 0)
                byDescriptor.store(1, std::memory_order_relaxed);
            return 0;
        }
        // Refused, the system says "no such file"; once it was allowed, that is the folder's
        // own answer.
        if (errno != ENOENT || known > 0)
            return -1;
    }
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, self, at, name, AT_SYMLINK_FOLLOW) != 0)
        return -1;
    if (known < 0)
        byDescriptor.store(0, std::memory_order_relaxed);
    return 0;
}

} // namespace

Status FolderWriter::writeAll(std::string_view name, std::string_view data) {
    // As every file of the writer: whole under its name, or not there.
    return writeWith(
        name,
        [](File& f, void* context) {
            const std::string_view& d = *static_cast<const std::string_view*>(context);
            return f.writeAll(d.data(), d.size());
        },
        &data);
}

Status FolderWriter::writeWith(std::string_view name, FileFill fill, void* context) {
    if (!isOpen())
        return fail(6);
    if (!isPlainName(name))
        return fail(123);
    bool added = false;
    std::string path = pathOnDisk(name, added);
    const bool inFolder = !path.empty();
    if (!inFolder)
        path = toPosix(folder_ + "\\" + std::string(name));
    if (batched_)
        return writeBatched(std::move(path), fill, context);
    // Where the file system allows it, the file is made without a name and linked in under its
    // own once written: nothing partial ever stands in the folder, not even after a kill, and
    // no temporary name is made, renamed or left behind. A name already there (a file, or a
    // link planted under it) is replaced through a temporary name, as below.
    // (A file without a name is linked in through its descriptor or through /proc; without
    // /proc it is not made.)
    static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
    File f;
    f.path_ = std::move(path);
    const MadeAt where = madeAt(heldFolder(), f.path_, inFolder);
    const std::string dir =
        where.at == AT_FDCWD ? f.path_.substr(0, f.path_.find_last_of('/')) : std::string();
    const char* unnamedIn = where.at == AT_FDCWD ? dir.c_str() : ".";
    if (int fd = procFds ? ::openat(where.at, unnamedIn, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)
                         : -1;
        fd >= 0) {
        f.fd_ = fd;
        Status st = fill(f, context);
        // The bytes on the disk before the name: after a power cut the file is whole under
        // its name or not there, and a file it replaces is the old one until then.
        if (st)
            st = f.sync();
        if (st) {
            if (linkUnnamed(fd, where.at, where.name) == 0) {
                if (Status closed = f.close(); !closed) {
                    ::unlinkat(where.at, where.name, 0);
                    return closed;
                }
                return syncFolderStatus(dir.empty() ? posix_ : dir);
            }
            if (errno != EEXIST)
                st = failErrno(errno);
        }
        if (!st)
            return st;
        // The name is taken: the written file gets a temporary name beside it and replaces it.
        static std::atomic<unsigned> linked{0};
        for (int attempt = 0; attempt <= 100; ++attempt) {
            const std::string temp =
                (where.at == AT_FDCWD ? dir + "/" : std::string()) + ".tq_" +
                std::to_string(::getpid()) + "_l" + std::to_string(linked++) + ".part";
            if (linkUnnamed(fd, where.at, temp.c_str()) != 0) {
                if (errno == EEXIST)
                    continue;
                return failErrno(errno);
            }
            Status closed = f.close();
            if (closed && ::renameat(where.at, temp.c_str(), where.at, where.name) != 0)
                closed = failErrno(errno);
            if (!closed) {
                ::unlinkat(where.at, temp.c_str(), 0);
                return closed;
            }
            return syncFolderStatus(dir.empty() ? posix_ : dir);
        }
        return fail(80);
    } else if (procFds && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return failOpen(errno, f.path_);
    }
    path = std::move(f.path_);
    f.path_.clear();
    const std::string folderOnDisk = path.substr(0, path.find_last_of('/'));
    if (Status st = openPartFile(path, f); !st)
        return st;
    const std::string temp = f.posixPath();
    Status st = fill(f, context);
    if (st)
        st = f.sync();
    if (Status closed = f.close(); st && !closed)
        st = closed;
    // rename() puts the file in place of whatever is there, a link planted under the name
    // included, which it never follows.
    if (st && ::rename(temp.c_str(), path.c_str()) != 0)
        st = failErrno(errno);
    if (!st) {
        ::unlink(temp.c_str());
        return st;
    }
    return syncFolderStatus(folderOnDisk);
}

void detail::noteNameAdded(const std::string& posix) {
    noteAdded(posix);
}

// ---- Folders of the program --------------------------------------------------------------------

const std::string& startFolder() {
    std::lock_guard lock(gFoldersMutex);
    if (gStartFolder.empty())
        gStartFolder = currentFolder();
    return gStartFolder;
}

void setStartFolder(const std::string& posixFolder) {
    {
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
        gSettingsFile = path.empty() ? std::string("TQ_EXD.ini") : std::string(path);
    }
    reloadDrives();
}

void reloadDrives() {
    std::lock_guard lock(gDrivesMutex);
    gDrives.loaded = false;
    gDrives.table.clear();
    gDrives.shares.clear();
}

// ---- Path mapping ------------------------------------------------------------------------------

std::string toPosix(std::string_view path) {
    return resolve(path, true);
}

std::string fromPosix(std::string_view posixPath) {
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

Status defineDrive(std::string_view device, std::string_view target) {
    char letter;
    if (!deviceLetter(device, letter) || target.empty())
        return fail(87);
    // A target naming a drive resolves through what stands now, as the system does.
    std::string posix = toPosix(target);
    std::lock_guard lock(gDrivesMutex);
    gDrives.runtime[letter].push_back({std::string(target), posix});
    return Status();
}

Status removeDrive(std::string_view device, std::string_view target, bool exactMatch) {
    char letter;
    if (!deviceLetter(device, letter))
        return fail(87);
    std::lock_guard lock(gDrivesMutex);
    auto it = gDrives.runtime.find(letter);
    if (it == gDrives.runtime.end() || it->second.empty())
        return fail(2);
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
            return Status();
        }
    }
    return fail(2);
}

Status queryDrive(std::string_view device, std::string& targets) {
    targets.clear();
    char letter;
    if (!deviceLetter(device, letter))
        return fail(87);
    {
        std::lock_guard lock(gDrivesMutex);
        auto it = gDrives.runtime.find(letter);
        if (it != gDrives.runtime.end() && !it->second.empty()) {
            for (auto m = it->second.rbegin(); m != it->second.rend(); ++m) {
                if (!targets.empty())
                    targets += '\0';
                targets += m->target;
            }
            return Status();
        }
    }
    targets = fromPosix(driveFolder(letter));
    return Status();
}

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

// ---- Path texts ------------------------------------------------------------------------------

bool endsWithSeparator(std::string_view path, std::string_view seps) {
    return !path.empty() && seps.find(path.back()) != std::string_view::npos;
}

std::string withBackslash(std::string_view folder, std::string_view seps) {
    std::string f(folder);
    if (!f.empty() && !endsWithSeparator(f, seps))
        f += '\\';
    return f;
}

std::string withSlash(std::string_view folder) {
    std::string f(folder);
    if (!f.empty() && !endsWithSeparator(f))
        f += '/';
    return f;
}

std::string withSeparator(std::string_view folder) {
    std::string f(folder);
    if (!f.empty() && !endsWithSeparator(f))
        f += f.front() == '/' && f.find('\\') == std::string::npos ? '/' : '\\';
    return f;
}

std::string withoutBackslash(std::string_view folder, std::string_view seps) {
    if (endsWithSeparator(folder, seps))
        folder.remove_suffix(1);
    return std::string(folder);
}

std::string withoutSeparators(std::string_view folder, std::string_view seps) {
    while (endsWithSeparator(folder, seps))
        folder.remove_suffix(1);
    return std::string(folder);
}

PathParts splitPath(std::string_view path, std::string_view seps) {
    // From the end, each byte looked up in a table of the separators made once a call, not
    // compared with each separator in turn.
    bool sep[256] = {};
    for (const char s : seps)
        sep[static_cast<unsigned char>(s)] = true;
    std::size_t cut = path.size();
    while (cut > 0 && !sep[static_cast<unsigned char>(path[cut - 1])])
        --cut;
    return {path.substr(0, cut), path.substr(cut)};
}

} // namespace tq::fs
