// The single-instance lock while programs start and close at once: never two holders, also
// when the first one removes its lock file on closing while others have it open.
#include "platform/instance_lock.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(InstanceLock, ProgramsStartingWhileTheFirstClosesNeverBothHoldIt) {
    tq::test::TempDir dir;
    const std::string folder = dir.str();
    // Shared between the processes: how many hold the lock now, and the most seen at once.
    auto* shared = static_cast<int*>(
        mmap(nullptr, 2 * sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(shared, MAP_FAILED);
    shared[0] = shared[1] = 0;
    std::vector<pid_t> programs;
    for (int p = 0; p < 4; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A program that opened the file just before the holder closed, locking after.
            tq::InstanceLock::betweenOpenAndLock = [] { usleep(300); };
            int held = 0;
            for (int round = 0; round < 1500; ++round) {
                tq::InstanceLock lock;
                if (lock.acquire(folder) != tq::InstanceLock::Result::Acquired)
                    continue;
                ++held;
                const int now = __atomic_add_fetch(&shared[0], 1, __ATOMIC_SEQ_CST);
                int most = __atomic_load_n(&shared[1], __ATOMIC_SEQ_CST);
                while (now > most &&
                       !__atomic_compare_exchange_n(&shared[1], &most, now, false,
                                                    __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST)) {
                }
                usleep(100);
                __atomic_sub_fetch(&shared[0], 1, __ATOMIC_SEQ_CST);
                lock.release(); // closing: the file goes, then the lock
            }
            _exit(held > 0 ? 0 : 1);
        }
        programs.push_back(pid);
    }
    for (pid_t pid : programs) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
    }
    EXPECT_EQ(shared[1], 1) << "two programs held the folder at once";
    munmap(shared, 2 * sizeof(int));
}

} // namespace
