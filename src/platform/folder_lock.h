// FolderLock: work on a folder that processes do one at a time (making the journal's files,
// writing a secret the first time). An advisory lock on the folder itself, held for the
// object's life and dropped by the system when the process ends, so a killed process leaves
// nothing to clear up. Waits for the process that holds it.
#pragma once

#include <string_view>

namespace tq {

class FolderLock {
public:
    // `folder`: a program path or a POSIX path; a folder that cannot be opened is not locked
    // (held() false) and the work goes on as without other processes.
    explicit FolderLock(std::string_view folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace tq
