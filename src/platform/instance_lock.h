// InstanceLock: one program per start folder. The lock is a file in the start folder held with
// an advisory lock for the life of the process: the system drops it when the process ends, so a
// program that crashed or was killed leaves no stale lock behind. The file names the process
// that holds it, for the second program's question.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

class InstanceLock {
public:
    // The lock file's name in the start folder.
    static constexpr const char* kFileName = "TQ_EXD.lock";

    enum class Result { Acquired, Held, Failed };

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Takes the lock of `posixFolder` (UTF-8). Held: another process holds it; holder() then
    // names it (0 when it cannot be read). Failed: the file cannot be made (a folder the user
    // may not write); the program runs on without a lock then.
    Result acquire(const std::string& posixFolder);
    int32_t holder() const { return holder_; }
    const std::string& path() const { return path_; }
    // Lets the lock go and removes the file (also done by the destructor).
    void release();
    // Tests only: called between the opening of the file and its locking, where a program
    // closing meanwhile removes the file (a test widens that moment with it).
    static inline void (*betweenOpenAndLock)() = nullptr;

private:
    int fd_ = -1;
    int32_t holder_ = 0;
    std::string path_;
};

} // namespace tq
