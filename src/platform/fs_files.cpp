#include "platform/fs.h"
#include "platform/fs_folder_reader.h"
#include "platform/fs_plain_file.h"
#include "platform/fs_posix.h"

#include "platform/clock.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq::fs::detail {

int openNoWait(int at, const char* path, int flags, unsigned mode) {
    const int fd = ::openat(at, path, flags | O_NONBLOCK, mode);
    if (fd < 0)
        return -1;
    struct ::stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !(flags & O_NONBLOCK)) {
        const int fl = ::fcntl(fd, F_GETFL);
        if (fl >= 0)
            (void)::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    }
    return fd;
}

std::string randomSuffix() {
    static thread_local std::mt19937_64 rng{std::random_device{}() ^
                                            (static_cast<uint64_t>(getpid()) << 32)};
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng()));
    return buf;
}

bool syncFolder(const std::string& folder) {
    int d = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0)
        return false;
    // The folder's names are on the disk only when its sync says so; a file system that
    // cannot sync a folder at all (EINVAL) keeps its names as it writes them.
    const bool synced = ::fsync(d) == 0 || errno == EINVAL || errno == EROFS;
    const int err = errno;
    const bool closed = ::close(d) == 0;
    errno = synced ? 0 : err;
    return synced && closed;
}

Status syncFolderStatus(const std::string& folder) {
    if (syncFolder(folder))
        return Status();
    return errno != 0 ? failErrno(errno) : fail(29);
}

std::string tempBeside(const std::string& target) {
    return joinPosix(posixParent(target), "." + posixBase(target) + ".tmp-" + randomSuffix());
}

bool isTempName(std::string_view name, std::string_view base) {
    constexpr std::string_view mark = ".tmp-";
    constexpr std::size_t digits = 16;
    if (name.size() < 1 + mark.size() + digits + 1 || name[0] != '.')
        return false;
    const std::string_view tail = name.substr(name.size() - digits);
    if (!std::all_of(tail.begin(), tail.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return false;
    const std::string_view head = name.substr(0, name.size() - digits);
    if (head.size() < 1 + 1 + mark.size() || head.substr(head.size() - mark.size()) != mark)
        return false;
    return base.empty() || head.substr(1, head.size() - 1 - mark.size()) == base;
}

int lockTemp(int fd) {
    struct ::flock lk {};
    lk.l_type = F_WRLCK;
    lk.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lk) == 0)
        return 1;
    return errno == EAGAIN || errno == EACCES ? 0 : -1;
}

// The first time a process writes a temporary file into a folder, the temporary files that
// killed writers left there go (the folders it writes into are few; each is read once).
void cleanFolderOnce(const std::string& folder) {
    static std::mutex m;
    static std::set<std::string> seen;
    {
        std::lock_guard<std::mutex> g(m);
        if (!seen.insert(folder).second)
            return;
    }
    (void)removeStaleTempsAt(folder, {});
}

int createTemp(const std::string& target, unsigned mode, std::string& temp) {
    cleanFolderOnce(posixParent(target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tmp = tempBeside(target);
        int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // A cleaner of the folder may have taken the new file for a dead writer's between
        // its making and the lock: it is then locked by the cleaner or already unlinked, and
        // another name is taken.
        struct ::stat st;
        if (lockTemp(fd) != 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            temp = std::move(tmp);
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

} // namespace tq::fs::detail

namespace tq::fs {

using namespace detail;

// ---- Files -------------------------------------------------------------------------------------

File::~File() {
    (void)close();
}

File::File(File&& o) noexcept : fd_(o.fd_), path_(std::move(o.path_)) {
    o.fd_ = -1;
}

File& File::operator=(File&& o) noexcept {
    if (this != &o) {
        (void)close();
        fd_ = o.fd_;
        path_ = std::move(o.path_);
        o.fd_ = -1;
    }
    return *this;
}

Status File::open(std::string_view path, Mode mode) {
    (void)close();
    path_ = toPosix(path);
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read:
    case Mode::ReadExclusive:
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
    // A named pipe in a folder of received files never holds the open (nor a pipe the program
    // writes into): it is refused as no file.
    int fd = openNoWait(AT_FDCWD, path_.c_str(), flags, 0666);
    if (fd < 0)
        return failOpen(errno, path_);
    // A folder is no file, whatever the mode. Opened for writing, the system refuses it
    // already (EISDIR, error 5); opened for reading, it does not.
    struct ::stat st;
    if ((mode == Mode::Read || mode == Mode::ReadExclusive) && ::fstat(fd, &st) == 0 &&
        S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail(5);
    }
    if (mode == Mode::ReadExclusive) {
        struct ::flock lk {};
        lk.l_type = F_RDLCK;
        lk.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &lk) != 0) {
            const int err = errno;
            ::close(fd);
            return err == EAGAIN || err == EACCES ? fail(32) : failErrno(err);
        }
    }
    fd_ = fd;
    if (flags & O_CREAT)
        noteNameAdded(path_);
    return Status();
}

Status File::close() {
    if (fd_ < 0)
        return Status();
    int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? Status() : failErrno(errno);
}

Status File::read(void* buf, std::size_t count, std::size_t& done) {
    return readAt(-1, buf, count, done);
}

Status File::readSome(void* buf, std::size_t count, std::size_t& done) {
    done = 0;
    if (fd_ < 0)
        return fail(6);
    for (;;) {
        const ssize_t n = ::read(fd_, buf, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failErrno(errno);
        done = static_cast<std::size_t>(n);
        return Status();
    }
}

namespace {

// Up to `count` bytes of `fd` at `at` (from its position when negative), fewer only at the end.
Status readFd(int fd, int64_t at, void* buf, std::size_t count, std::size_t& done) {
    done = 0;
    char* p = static_cast<char*>(buf);
    while (done < count) {
        ssize_t n = at < 0
                        ? ::read(fd, p + done, count - done)
                        : ::pread(fd, p + done, count - done, static_cast<off_t>(at) + off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failErrno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return Status();
}

} // namespace

Status File::readAt(int64_t at, void* buf, std::size_t count, std::size_t& done) {
    done = 0;
    if (fd_ < 0)
        return fail(6);
    return readFd(fd_, at, buf, count, done);
}

Status File::write(const void* buf, std::size_t count, std::size_t& done) {
    done = 0;
    if (fd_ < 0)
        return fail(6);
    for (;;) {
        ssize_t n = ::write(fd_, buf, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failErrno(errno);
        done = static_cast<std::size_t>(n);
        return Status();
    }
}

Status File::writeAll(const void* buf, std::size_t count) {
    const char* p = static_cast<const char*>(buf);
    while (count > 0) {
        std::size_t n = 0;
        if (Status st = write(p, count, n); !st)
            return st;
        if (n == 0)
            return fail(112);
        p += n;
        count -= n;
    }
    return Status();
}

Status File::seek(int64_t pos) {
    if (fd_ < 0)
        return fail(6);
    if (::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0)
        return failErrno(errno);
    return Status();
}

Status File::size(uint64_t& bytes) const {
    bytes = 0;
    struct ::stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return fail(6);
    bytes = static_cast<uint64_t>(st.st_size);
    return Status();
}

Status File::sync() {
    if (fd_ < 0)
        return fail(6);
    if (::fsync(fd_) != 0)
        return failErrno(errno);
    return Status();
}

Status File::setTimes(int32_t date, int32_t time) {
    if (fd_ < 0)
        return fail(6);
    struct timespec ts[2];
    ts[0].tv_sec = epochFromLocal(date, time);
    ts[0].tv_nsec = 0;
    ts[1] = ts[0];
    if (::futimens(fd_, ts) != 0)
        return failErrno(errno);
    return Status();
}

namespace {

// Reads a file from where it stands to its end into `out`, in place: into room for the `size`
// it tells and one byte more, where a file still of that size shows its end at once, and on in
// doubled room when it grew meanwhile or told no size. `read(p, n, got)` reads up to n bytes,
// fewer only at the end. More than `limit` bytes fail with 112, and no room is made past the
// limit's. `out` holds what was read, also on a failure.
template <class Read>
Status readInPlace(Read&& read, uint64_t size, std::size_t limit, std::string& out) {
    constexpr std::size_t kLeast = 4096;
    out.resize(size < kLeast ? kLeast : static_cast<std::size_t>(size) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == out.size())
            out.resize(have + std::min(have, limit - have + 1));
        const std::size_t room = out.size() - have;
        std::size_t n = 0;
        const Status st = read(out.data() + have, room, n);
        have += n;
        if (have > limit || !st || n < room) {
            out.resize(have);
            return have > limit ? fail(112) : st;
        }
    }
}

} // namespace

Status readAll(std::string_view path, std::string& out) {
    out.clear();
    File f;
    if (Status st = f.open(path, Mode::Read); !st)
        return st;
    uint64_t size = 0;
    (void)f.size(size);
    return readInPlace([&f](char* p, std::size_t n, std::size_t& got) { return f.read(p, n, got); },
                       size, static_cast<std::size_t>(-1), out);
}

Status readAllPlain(std::string_view path, std::string& out, std::size_t limit) {
    out.clear();
    const std::string p = toPosix(path);
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? fail(5) : failOpen(errno, p);
    struct ::stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(5);
    }
    if (static_cast<uint64_t>(st.st_size) > limit) {
        ::close(fd);
        return fail(112);
    }
    const auto read = [fd](char* p, std::size_t n, std::size_t& got) {
        return readFd(fd, -1, p, n, got);
    };
    // A file that grew past the limit while it was read is not kept either.
    const Status got = readInPlace(read, static_cast<uint64_t>(st.st_size), limit, out);
    ::close(fd);
    if (!got)
        out.clear();
    return got;
}

Status writeAll(std::string_view path, std::string_view data) {
    File f;
    if (Status st = f.open(path, Mode::Create); !st)
        return st;
    if (Status st = f.writeAll(data.data(), data.size()); !st)
        return st;
    return f.close();
}

// ---- Atomic files ------------------------------------------------------------------------------


AtomicFile::~AtomicFile() {
    abort();
}

// The process's umask, read without changing it (the umask call itself would set it for a
// moment, for every thread).
static mode_t currentUmask() {
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
                break;
            }
        std::fclose(f);
    }
    return mask;
}

Status AtomicFile::open(std::string_view path, int mode) {
    abort();
    mode_ = mode;
    target_ = toPosix(path);
    struct ::stat old;
    if (::stat(target_.c_str(), &old) == 0 && S_ISDIR(old.st_mode))
        return fail(5);
    std::string tmp;
    const int fd = createTemp(target_, 0600, tmp);
    if (fd < 0)
        return errno == EEXIST ? fail(80) : failOpen(errno, tempBeside(target_));
    file_.fd_ = fd;
    file_.path_ = tmp;
    temp_ = std::move(tmp);
    return Status();
}

Status AtomicFile::commit(bool replace) {
    if (!file_.isOpen())
        return fail(6);
    struct ::stat old;
    // Owner-only while it is written (it may be a secret); its mode is given now.
    mode_t mode = 0;
    if (mode_ >= 0)
        mode = static_cast<mode_t>(mode_);
    else if (::stat(target_.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    else
        mode = 0666 & ~currentUmask();
    Status st = ::fchmod(file_.fd_, mode) == 0 ? Status() : failErrno(errno);
    // Renamed while still open: its writer's lock keeps a cleaner of the folder off it up to
    // the moment it is the target.
    if (st)
        st = file_.sync();
    if (st && replace && ::rename(temp_.c_str(), target_.c_str()) != 0)
        st = failErrno(errno);
    if (st && !replace) {
        int rc = ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
        // A file system without that rename: a hard link, which never replaces either.
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS) &&
            (rc = ::link(temp_.c_str(), target_.c_str())) == 0)
            ::unlink(temp_.c_str());
        if (rc != 0)
            st = errno == EEXIST ? fail(80) : failErrno(errno);
    }
    (void)file_.close(); // synced already
    if (!st) {
        abort();
        return st;
    }
    temp_.clear();
    noteNameAdded(target_);
    // The new name is on the disk only once its folder is synced: until then a power cut may
    // bring the old file back, and the caller must not take the file for placed.
    return syncFolderStatus(posixParent(target_));
}

void AtomicFile::abort() {
    (void)file_.close();
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

static Status writeAtomicMode(std::string_view path, std::string_view data, int mode,
                              bool replace = true) {
    AtomicFile f;
    if (Status st = f.open(path, mode); !st)
        return st;
    if (Status st = f.file().writeAll(data.data(), data.size()); !st)
        return st;
    return f.commit(replace);
}

Status writeAtomic(std::string_view path, std::string_view data) {
    return writeAtomicMode(path, data, -1);
}

Status writeAtomicPrivate(std::string_view path, std::string_view data) {
    return writeAtomicMode(path, data, 0600);
}

Status writeNew(std::string_view path, std::string_view data) {
    return writeAtomicMode(path, data, -1, false);
}

int removeStaleTemps(std::string_view folder, std::string_view base) {
    return removeStaleTempsAt(toPosix(folder.empty() ? std::string_view(".") : folder),
                              base.empty() ? std::string() : cp1251ToDisk(base));
}

namespace detail {

int removeStaleTempsAt(const std::string& dir, const std::string& onDisk) {
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return 0;
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(d))
        if (isTempName(e->d_name, onDisk))
            found.emplace_back(e->d_name);
    ::closedir(d);
    int removed = 0;
    for (const std::string& name : found) {
        const std::string path = joinPosix(dir, name);
        int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct ::stat st;
        // Only a file no writer holds: its writer was killed before it committed.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lockTemp(fd) == 1 &&
            ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    if (removed)
        syncFolder(dir);
    return removed;
}

} // namespace detail

// ---- Lock files --------------------------------------------------------------------------------

LockFile::~LockFile() {
    unlock();
}

Status LockFile::lock(std::string_view path, bool wait) {
    unlock();
    const std::string p = toPosix(path);
    int fd = openNoWait(AT_FDCWD, p.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return failOpen(errno, p);
    int r;
    while ((r = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? fail(32) : failErrno(err);
    }
    fd_ = fd;
    return Status();
}

void LockFile::unlock() {
    if (fd_ >= 0)
        ::close(fd_); // the lock goes with the descriptor
    fd_ = -1;
}

// ---- Mapped files ------------------------------------------------------------------------------

MappedFile::~MappedFile() {
    unmap();
}

Status MappedFile::map(const File& file, bool writable) {
    unmap();
    struct ::stat st;
    if (file.fd_ < 0 || ::fstat(file.fd_, &st) != 0)
        return fail(6);
    if (st.st_size <= 0)
        return fail(1006); // nothing to map
    void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size),
                     writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, file.fd_, 0);
    if (p == MAP_FAILED)
        return failErrno(errno);
    data_ = static_cast<unsigned char*>(p);
    size_ = static_cast<std::size_t>(st.st_size);
    return Status();
}

void MappedFile::unmap() {
    if (data_) {
        ::msync(data_, size_, MS_SYNC);
        ::munmap(data_, size_);
    }
    data_ = nullptr;
    size_ = 0;
}

} // namespace tq::fs

// ---- Many files of one folder ------------------------------------------------------------------

namespace tq::fs {

FolderReader::~FolderReader() {
    if (fd_ >= 0)
        ::close(fd_);
}

Status FolderReader::open(std::string_view folder) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    folder_.assign(folder);
    posix_ = toPosix(folder);
    fd_ = ::open(posix_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd_ < 0 ? failOpen(errno, posix_) : Status();
}

Status FolderReader::openFile(std::string_view name, File& file, uint64_t& size) const {
    std::size_t got = 0;
    return openListed(name, 0, nullptr, got, file, size);
}

Status FolderReader::openListed(std::string_view name, uint64_t listed, char* buf, std::size_t& got,
                                File& file, uint64_t& size) const {
    got = 0;
    (void)file.close();
    size = 0;
    if (!isPlainName(name))
        return fail(123);
    if (fd_ < 0)
        return fail(6);
    const std::string onDisk = cp1251ToDisk(name);
    // Opened without waiting: a pipe put where a file stood would hold the open until someone
    // writes to it. The flag is left on the plain file handed out: it does not change how a
    // plain file reads (nor writes), so it costs no further call to take it off.
    const int fd = ::openat(fd_, onDisk.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (const int err = errno; err != ENOENT)
            return failOpen(err, joinPosix(posix_, onDisk));
        // Another spelling on disk: the whole lookup.
        if (Status st = file.open(withBackslash(folder_) + std::string(name), Mode::Read); !st)
            return st;
        return file.size(size);
    }
    if (listed > 0) {
        // Read at the start, so that the file's position stays there whatever the answer. A
        // pipe cannot be read so (it is then refused as what it is), a folder is not read at
        // all, and a device that fills the room is not taken for the file either.
        ssize_t n;
        do
            n = ::pread(fd, buf, static_cast<std::size_t>(listed) + 1, 0);
        while (n < 0 && errno == EINTR);
        if (n >= 0 && static_cast<uint64_t>(n) == listed) {
            file.fd_ = fd;
            file.path_ = joinPosix(posix_, onDisk);
            size = listed;
            got = static_cast<std::size_t>(listed);
            return Status();
        }
    }
    struct ::stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return failErrno(err);
    }
    // A folder is no file, nor is a pipe, a device or a socket: only a plain file is read.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(5);
    }
    file.fd_ = fd;
    file.path_ = joinPosix(posix_, onDisk);
    size = static_cast<uint64_t>(st.st_size);
    return Status();
}

Status FolderReader::list(std::vector<Entry>& out) const {
    out.clear();
    if (fd_ < 0)
        return fail(6);
    // A second descriptor of the folder for the listing: the reader's own stays where it is.
    const int dirFd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return failErrno(errno);
    DIR* d = ::fdopendir(dirFd);
    if (!d) {
        const int e = errno;
        ::close(dirFd);
        return failErrno(e);
    }
    while (dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        struct ::stat st;
        if (::fstatat(dirFd, n, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool link = S_ISLNK(st.st_mode);
        if (link) {
            struct ::stat target;
            if (::fstatat(dirFd, n, &target, 0) == 0)
                st = target; // a dangling link stays what it is, a system entry
        }
        Entry en;
        en.name = diskToCp1251(n);
        fillPlainInfo(en.info, n, st, link);
        out.push_back(std::move(en));
    }
    ::closedir(d);
    sortListed(out);
    return Status();
}

Status FolderReader::readAll(std::string_view name, std::string& out, std::size_t expected,
                             std::size_t limit) {
    out.clear();
    if (!isPlainName(name))
        return fail(123);
    if (fd_ < 0)
        return fail(6);
    const int fd = openNoWait(fd_, cp1251ToUtf8(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            return failErrno(errno);
        // Another spelling on disk: the whole lookup.
        if (Status st = fs::readAll(withBackslash(folder_) + std::string(name), out); !st)
            return st;
        if (out.size() > limit) {
            out.clear();
            return fail(112);
        }
        return Status();
    }
    // One byte more than the listing gave: getting the size itself back is the file's end.
    std::size_t have = 0;
    out.resize(std::min(expected, limit) + 1);
    Status result;
    for (;;) {
        if (have == out.size()) {
            if (have > limit) {
                result = fail(112);
                break;
            }
            out.resize(std::min(std::max<std::size_t>(have * 2, 65536), limit + 1));
        }
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result = failErrno(errno);
            break;
        }
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
        if (have == expected && have < out.size())
            break;
    }
    ::close(fd);
    if (!result)
        out.clear();
    else
        out.resize(have);
    return result;
}

} // namespace tq::fs
