// fs::LockFile: a lock that holds between processes, on a file that stays where it is.
#pragma once

#include "platform/status.h"

#include <string_view>

namespace tq::fs {

// An exclusive advisory lock (flock) on a file made when missing and never removed (a
// removed lock file would let two holders in). The system lets it go when its holder ends,
// killed or not; two LockFile objects of one process exclude each other too.
class LockFile {
public:
    LockFile() = default;
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Takes the lock; with `wait` until its holder lets it go, else error 32 at once while
    // another holds it.
    Status lock(std::string_view path, bool wait = true);
    bool held() const { return fd_ >= 0; }
    void unlock();

private:
    int fd_ = -1;
};

} // namespace tq::fs
