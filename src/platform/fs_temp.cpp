/*
 * Creates empty files and folders under random names and finds the folder meant for them. Both
 * creators hand a lambda to one retry loop: the lambda makes the entry in a single system call,
 * and the loop reads the errno it leaves. Paths are POSIX inside and converted on the way out.
 */
#include "platform/fs.h"
#include "platform/fs_posix.h"

#include "platform/codepage.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq::fs {

using namespace detail;

namespace {

// Makes a new entry with a random name in a folder; `make` creates it and fails with EEXIST
// when the name is taken, so no two callers ever share one.
template <class Make>
Status createUnique(std::string_view folder, const std::string& stem, const char* ext, Make make,
                    std::string& path) {
    std::string f = folder.empty() ? startFolder() : toPosix(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string full = joinPosix(f, stem + randomSuffix() + ext);
        if (make(full)) {
            path = fromPosix(full);
            return Status();
        }
        // Only a taken name is worth another try; a missing folder or a refused permission would
        // fail the same way 100 times.
        if (errno != EEXIST)
            return failOpen(errno, full);
    }
    return fail(80);
}

} // namespace

Status createTempFile(std::string_view folder, std::string_view prefix, std::string& path) {
    return createUnique(
        folder, cp1251ToUtf8(prefix), ".tmp",
        [](const std::string& full) {
            int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                return false;
            ::close(fd);
            // A failed open returns before close, so its errno reaches the loop intact.
            return true;
        },
        path);
}

std::string tempFolder() {
    const char* t = std::getenv("TMPDIR");
    std::string p = t && t[0] == '/' ? t : "/tmp";
    // The size test keeps "/" itself: "/var/tmp//" becomes "/var/tmp", but "/" stays.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return fromPosix(p);
}

Status createTempFolder(std::string_view folder, std::string_view prefix, std::string& path) {
    return createUnique(
        folder, cp1251ToUtf8(prefix), "",
        [](const std::string& full) { return ::mkdir(full.c_str(), 0700) == 0; }, path);
}

} // namespace tq::fs
