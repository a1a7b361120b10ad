/*
 * Reads, writes, tests and removes whole files and creates folders through POSIX calls. Each
 * function first turns the program's path into a disk path with diskPath, so callers never convert
 * names themselves. No state is kept between calls, and failures come back as false; the read
 * function can also show a message.
 */
#include "formats/file_access.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq::formats_io {

std::string diskPath(std::string_view path) {
    // An absolute POSIX path keeps its place, but it is still a program text: CP1251 with
    // either separator.
    if (!path.empty() && path.front() == '/') {
        std::string p = cp1251ToUtf8(path);
        for (char& c : p)
            if (c == '\\')
                c = '/';
        return p;
    }
    return fs::toPosix(path);
}

bool readWholeFile(std::string_view path, std::string& out, bool quiet) {
    out.clear();
    int fd = ::open(diskPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (!quiet)
            error("tcIO.ReadFile", "Error CreateFile " + std::string(path));
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A folder or device may open but is refused here without a message.
    if (ok) {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < out.size()) {
            ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            // A read interrupted by a signal is repeated. A return of 0 before the expected size
            // means the file got shorter, and the length check below turns that into a failure.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        ok = got == out.size();
        if (!ok)
            error("tcIO.ReadFile", "Error ReadFile " + std::string(path));
    }
    ::close(fd);
    // A failed read leaves out empty, so no caller sees half a file.
    if (!ok)
        out.clear();
    return ok;
}

bool writeWholeFile(std::string_view path, const void* data, std::size_t size) {
    int fd = ::open(diskPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char* p = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bool ok = done == size;
    // Close may be the first to report a delayed write error, so it counts too.
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

bool removeFile(std::string_view path) {
    // A file that is already absent counts as removed.
    return ::unlink(diskPath(path).c_str()) == 0 || errno == ENOENT;
}

bool fileExists(std::string_view path) {
    struct stat st {};
    return ::stat(diskPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool createFolders(std::string_view path) {
    std::string p = diskPath(path);
    if (p.empty())
        return false;
    // Every prefix that ends at a separator is made in turn: "/a/b" gives "/a", then "/a/b".
    // Starting at 1 keeps a leading slash from producing an empty name.
    for (std::size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            std::string part = p.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    // EEXIST above also covers a plain file of that name, so the final path must prove to be a
    // folder.
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace tq::formats_io
