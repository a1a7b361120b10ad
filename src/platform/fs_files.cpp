#include "platform/fs.h"
#include "platform/fs_posix.h"

#include "platform/clock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq::fs::detail {

std::string randomSuffix() {
    static thread_local std::mt19937_64 rng{std::random_device{}() ^
                                            (static_cast<uint64_t>(getpid()) << 32)};
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng()));
    return buf;
}

} // namespace tq::fs::detail

namespace tq::fs {

using namespace detail;

namespace {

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

} // namespace

// ---- Files -------------------------------------------------------------------------------------

File::~File() {
    close();
}

File::File(File&& o) noexcept : fd_(o.fd_), path_(std::move(o.path_)) {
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
    fd_ = -1;
    return r == 0 || failErrno(errno);
}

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
    return f.close();
}

AtomicFile::~AtomicFile() {
    abort();
}

bool AtomicFile::open(std::string_view path) {
    abort();
    target_ = toPosix(path);
    struct ::stat old;
    if (::stat(target_.c_str(), &old) == 0 && S_ISDIR(old.st_mode)) {
        fail(5);
        return false;
    }
    std::string folder = posixParent(target_);
    std::string base = posixBase(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Hidden, so that no listing of the folder picks the half-written file up.
        std::string tmp = joinPosix(folder, "." + base + ".tmp-" + randomSuffix());
        int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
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
    if (::stat(target_.c_str(), &old) == 0)
        ::fchmod(file_.fd_, old.st_mode & 07777);
    bool ok = file_.sync();
    if (!file_.close())
        ok = false;
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0)
        ok = failErrno(errno);
    if (!ok) {
        uint32_t keep = lastError();
        abort();
        setLastError(keep);
        return false;
    }
    temp_.clear();
    syncFolder(posixParent(target_));
    return true;
}

void AtomicFile::abort() {
    file_.close();
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

bool writeAtomic(std::string_view path, std::string_view data) {
    AtomicFile f;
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
    if (st.st_size <= 0) {
        fail(1006); // nothing to map
        return false;
    }
    void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size),
                     writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, file.fd_, 0);
    if (p == MAP_FAILED)
        return failErrno(errno);
    data_ = static_cast<unsigned char*>(p);
    size_ = static_cast<std::size_t>(st.st_size);
    return true;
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
