#include "platform/instance_lock.h"
#include "platform/folder_lock.h"

#include "platform/fs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq {

namespace {

// The process number the lock file holds, 0 when it holds none.
int32_t lockHolder(int fd) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0)
        return 0;
    const long v = std::strtol(buf, nullptr, 10);
    return v > 0 && v < INT32_MAX ? static_cast<int32_t>(v) : 0;
}

} // namespace

InstanceLock::~InstanceLock() {
    release();
}

InstanceLock::Result InstanceLock::acquire(const std::string& posixFolder) {
    release();
    holder_ = 0;
    path_ = posixFolder;
    if (!path_.empty() && path_.back() != '/')
        path_ += '/';
    path_ += kFileName;
    int fd = -1;
    for (int attempt = 0;; ++attempt) {
        // Not followed through a link, never handed to a child program.
        fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0)
            return Result::Failed;
        if (betweenOpenAndLock)
            betweenOpenAndLock();
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            holder_ = lockHolder(fd);
            ::close(fd);
            return busy ? Result::Held : Result::Failed;
        }
        // The lock counts only on the file that stands under the name now: a program closing
        // meanwhile removes the file it held, and the one opened before that removal is
        // nobody's lock any more (a third program makes a new file and locks that).
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            break;
        ::close(fd);
        if (attempt >= 100)
            return Result::Failed;
    }
    fd_ = fd;
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    // A file left by a program that ended without removing it is cut first; the file just
    // made (the usual case) is empty and is not (cutting costs a journal write).
    struct stat st {};
    const bool empty = ::fstat(fd_, &st) == 0 && st.st_size == 0;
    if ((!empty && ::ftruncate(fd_, 0) != 0) || ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the number; a second program then names no process.
    }
    return Result::Acquired;
}

void InstanceLock::release() {
    if (fd_ < 0)
        return;
    // The file goes first, while it is still ours: a program that starts meanwhile makes a new
    // one and locks that; one that opened this file before finds, once it has the lock, that
    // the file is no longer the one under the name, and takes the new one.
    (void)::unlink(path_.c_str());
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

FolderLock::FolderLock(std::string_view folder) {
    const std::string posix = fs::toPosix(folder);
    fd_ = ::open(posix.empty() ? "." : posix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace tq
