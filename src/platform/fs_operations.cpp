#include "platform/fs.h"
#include "platform/fs_posix.h"

#include "platform/clock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tq::fs {

using namespace detail;

namespace {

Status copyFd(int in, int out) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failErrno(errno);
        }
        if (n == 0)
            return Status();
        ssize_t off = 0;
        while (off < n) {
            ssize_t w = ::write(out, buf + off, static_cast<std::size_t>(n - off));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return failErrno(errno);
            }
            off += w;
        }
    }
}

Status copyPosix(const std::string& from, const std::string& to, bool failIfExists) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failOpen(errno, from);
    struct ::stat st;
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(in);
        return fail(5);
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    int out = ::open(to.c_str(), flags, st.st_mode & 0777);
    if (out < 0) {
        int e = errno;
        ::close(in);
        if (e == EEXIST)
            return fail(80);
        return failOpen(e, to);
    }
    Status copied = copyFd(in, out);
    if (copied) {
        struct timespec ts[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, ts);
    }
    ::close(in);
    if (::close(out) != 0 && copied)
        copied = failErrno(errno);
    return copied;
}

// A move to another file system: the copy is made under a temporary name beside the target,
// synced and renamed into place; only then does the source go. A failure on the way (a full
// disk, a target that is there) removes the copy and leaves the source.
Status moveAcross(const std::string& a, const std::string& b, const struct ::stat& st,
                  bool replace) {
    int in = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failOpen(errno, a);
    std::string tmp;
    int out = createTemp(b, st.st_mode & 0777, tmp);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return failOpen(e, b);
    }
    Status st2 = copyFd(in, out);
    ::close(in);
    if (st2) {
        struct timespec ts[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, ts);
        if (::fsync(out) != 0)
            st2 = failErrno(errno);
    }
    // Put in place while still open (and locked against cleaners of the folder).
    if (st2) {
        int r = ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, b.c_str(),
                            replace ? 0 : RENAME_NOREPLACE);
        if (r != 0 && errno == EINVAL && !replace) {
            // No no-replace flag there: a link fails as well on a name that is taken.
            r = ::link(tmp.c_str(), b.c_str());
            if (r == 0)
                ::unlink(tmp.c_str());
        }
        if (r != 0)
            st2 = errno == EEXIST ? fail(183) : failErrno(errno);
    }
    if (!st2)
        ::unlink(tmp.c_str());
    ::close(out); // synced already: what it holds is on the disk
    if (!st2)
        return st2;
    noteNameAdded(b);
    syncFolder(posixParent(b));
    if (::unlink(a.c_str()) != 0)
        return failErrno(errno);
    syncFolder(posixParent(a));
    return Status();
}

} // namespace

Status createFolder(std::string_view path) {
    std::string p = toPosix(path);
    if (::mkdir(p.c_str(), 0777) != 0) {
        if (errno == EEXIST)
            return fail(183);
        return failOpen(errno, p);
    }
    noteNameAdded(p);
    return Status();
}

Status createFolders(std::string_view path) {
    const std::string p = toPosix(path);
    // Up from the folder to the first one that is there; then down again, making each.
    std::vector<std::string> missing;
    std::string cur = p;
    struct ::stat st;
    for (;;) {
        if (::stat(cur.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return fail(3);
            break;
        }
        if (errno != ENOENT)
            return failOpen(errno, cur);
        std::string up = posixParent(cur);
        const bool top = up == cur || up == "/" || up == ".";
        missing.push_back(std::move(cur));
        if (top)
            break;
        cur = std::move(up);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0777) == 0)
            noteNameAdded(*it);
        else if (errno != EEXIST) // made meanwhile by someone else: as good
            return failOpen(errno, *it);
    }
    if (!missing.empty() && (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
        return fail(3);
    return Status();
}

Status removeFile(std::string_view path) {
    std::string p = toPosix(path);
    struct ::stat st;
    if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return fail(5);
    }
    if (::unlink(p.c_str()) != 0)
        return failOpen(errno, p);
    return Status();
}

Status removeFolder(std::string_view path) {
    std::string p = toPosix(path);
    if (::rmdir(p.c_str()) != 0) {
        if (errno == ENOTDIR) {
            return fail(267);
        }
        return failOpen(errno, p);
    }
    return Status();
}

Status rename(std::string_view from, std::string_view to, bool replace) {
    std::string a = toPosix(from), b = toPosix(to);
    struct ::stat st;
    if (::lstat(a.c_str(), &st) != 0)
        return failOpen(errno, a);
    int r = ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), replace ? 0 : RENAME_NOREPLACE);
    if (r != 0 && errno == EINVAL && !replace) {
        // A file system without the no-replace flag: check, then rename.
        struct ::stat tst;
        if (::lstat(b.c_str(), &tst) == 0) {
            return fail(183);
        }
        r = ::rename(a.c_str(), b.c_str());
    }
    if (r == 0) {
        noteNameAdded(b);
        return Status();
    }
    if (errno == EEXIST) {
        return fail(183);
    }
    if (errno == EXDEV && S_ISREG(st.st_mode))
        return moveAcross(a, b, st, replace);
    return failOpen(errno, b);
}

Status copyFile(std::string_view from, std::string_view to, bool failIfExists) {
    return copyPosix(toPosix(from), toPosix(to), failIfExists);
}

Status setTimes(std::string_view path, int32_t date, int32_t time) {
    std::string p = toPosix(path);
    struct timespec ts[2];
    ts[0].tv_sec = epochFromLocal(date, time);
    ts[0].tv_nsec = 0;
    ts[1] = ts[0];
    if (::utimensat(AT_FDCWD, p.c_str(), ts, 0) != 0)
        return failOpen(errno, p);
    return Status();
}

} // namespace tq::fs
