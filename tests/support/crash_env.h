// Kill tests and small disks: a command run under strace's fault injection and killed at the
// n-th call of a system call, and a folder on a file system of its own (another file system
// than the test's folder, or a small one that fills up).
#pragma once

#include "support/test_env.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tq::test {

// Empty when commands can be run under strace here; else why not (for the skip message).
std::string faultInjectionMissing();
// Runs the command killed (SIGKILL) when it makes its n-th call of `syscall`; one that makes
// fewer runs to its end. A killed command has the exit code -1 (ended by a signal).
RunResult runKilledAt(const std::vector<std::string>& argv, const std::string& syscall, int n);
// How often a normal run of the command calls each of the system calls.
std::map<std::string, int> countCalls(const std::vector<std::string>& argv,
                                      const std::vector<std::string>& syscalls);
// `count` call numbers spread over 1..calls (all of them when there are fewer); with the
// environment variable TQ_KILL_SAMPLES set, that many instead (a bigger run by hand).
std::vector<int> killPoints(int calls, int count);

// A folder on a file system of its own: with `bytes` 0 any other file system than the one of
// `near` (/dev/shm when it is one, else a tmpfs mounted there), else a tmpfs of that size
// mounted on a new folder beside `near`. Mounting takes root; without it why() says so.
class ScratchFileSystem {
public:
    explicit ScratchFileSystem(const std::filesystem::path& near, std::size_t bytes = 0);
    // A tmpfs of `bytes` mounted on the folder itself (made when missing).
    static std::unique_ptr<ScratchFileSystem> on(const std::filesystem::path& folder,
                                                 std::size_t bytes);
    ~ScratchFileSystem();
    ScratchFileSystem(const ScratchFileSystem&) = delete;
    ScratchFileSystem& operator=(const ScratchFileSystem&) = delete;

    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return path_; }
    // Fills the file system up, but for about `leave` bytes, with files beside the folder's
    // contents.
    void fill(std::size_t leave = 0);
    // Removes what fill() wrote.
    void release();

private:
    ScratchFileSystem() = default;
    void mount(std::size_t bytes);

    std::filesystem::path path_;
    std::string why_;
    bool mounted_ = false;
};

// Every file under the folder whose name holds ".tmp-" (a writer's temporary file).
std::vector<std::string> temporariesUnder(const std::filesystem::path& folder);

} // namespace tq::test
