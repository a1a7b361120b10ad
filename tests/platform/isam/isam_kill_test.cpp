// A writer killed at any moment leaves a file that opens, with every record whole and every
// transaction either complete or absent.
#include "platform/isam/isam_file.h"

#include "isam_records.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace tq;
using namespace tq::isam;
using tq::test::Doc;

namespace {

constexpr int kBatch = 50;

std::string memoOf(int id) {
    return std::string(static_cast<std::size_t>(id % 997) * 13, 'a' + id % 26);
}

// Child: adds records 1, 2, ... alone or in batches, reporting each commit on the pipe.
[[noreturn]] void writer(const std::string& path, const std::string& owner, int fd) {
    IsamFile f(test::docTable());
    if (f.open(path, owner) != Ok)
        _exit(3);
    for (int id = 1;;) {
        bool batch = (id / 200) % 2 == 1;
        int n = batch ? kBatch : 1;
        if (batch && f.begin() != Ok)
            _exit(4);
        for (int i = 0; i < n; ++i, ++id) {
            Doc d;
            d.ID = id;
            d.GRP = batch ? id - i : 0; // a batch shares its first id as group
            d.NAME = "запись";
            d.CHECK = id * 7;
            f.setMemo(memoOf(id));
            if (f.add(&d) != Ok)
                _exit(5);
        }
        if (batch && f.commit() != Ok)
            _exit(6);
        int committed = id - 1;
        if (write(fd, &committed, sizeof committed) != sizeof committed)
            _exit(7);
    }
}

void killMidWrite(const std::string& owner) {
    test::TempDir dir;
    std::string path = (dir / "journal.sqlite").string();
    {
        IsamFile f(test::docTable());
        ASSERT_EQ(f.create(path, owner), Ok);
    }
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writer(path, owner, fds[1]);
        }
        close(fds[1]);
        // Let it commit a few hundred more records, then kill it without warning.
        int committed = 0, seen = 0;
        while (seen < 300 + round * 150 &&
               read(fds[0], &committed, sizeof committed) == sizeof committed)
            ++seen;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself: " << WEXITSTATUS(status);

        IsamFile f(test::docTable());
        ASSERT_EQ(f.open(path, owner), Ok) << "round " << round;
        int64_t n = f.records();
        EXPECT_GE(n, committed);
        // Every record whole, identifiers without gaps, batches complete.
        Doc d;
        f.setStart(1);
        int32_t expect = 1;
        while (f.next(&d) == Ok) {
            ASSERT_EQ(d.ID, expect);
            ASSERT_EQ(d.CHECK, d.ID * 7);
            ASSERT_EQ(f.memo(), memoOf(d.ID));
            ++expect;
        }
        ASSERT_EQ(expect - 1, n);
        if (d.GRP != 0) {
            EXPECT_EQ(d.ID - d.GRP, kBatch - 1) << "a batch was cut";
        }
        // Clear the file for the next writer: it starts from 1 again.
        f.close();
        ASSERT_EQ(f.create(path, owner), Ok);
    }
}

TEST(IsamKill, PlainFileSurvivesAKilledWriter) {
    killMidWrite("");
}
TEST(IsamKill, EncryptedFileSurvivesAKilledWriter) {
    killMidWrite("owner password");
}

} // namespace
