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

// The bytes of `in` into `b` as one step: copied under a temporary name beside it, synced,
// given the source's times and renamed into place (over a file there only with `replace`),
// then the folder synced. A failure on the way (a full disk, a name that is taken) removes the
// copy: the target is never a part of a file, not even after a kill or a power cut.
Status copyInto(int in, const std::string& b, const struct ::stat& st, bool replace) {
    // Only a file is replaced: a named pipe, a device or a folder of that name is no file of
    // ours to write over.
    struct ::stat there;
    if (replace && ::lstat(b.c_str(), &there) == 0 && !S_ISREG(there.st_mode))
        return fail(5);
    std::string tmp;
    int out = createTemp(b, st.st_mode & 0777, tmp);
    if (out < 0)
        return errno == EEXIST ? fail(80) : failOpen(errno, b);
    Status done = copyFd(in, out);
    if (done) {
        struct timespec ts[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, ts);
        if (::fsync(out) != 0)
            done = failErrno(errno);
    }
    // Put in place while still open (and locked against cleaners of the folder).
    if (done) {
        int r = ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, b.c_str(),
                            replace ? 0 : RENAME_NOREPLACE);
        if (r != 0 && errno == EINVAL && !replace) {
            // No no-replace flag there: a link fails as well on a name that is taken.
            r = ::link(tmp.c_str(), b.c_str());
            if (r == 0)
                ::unlink(tmp.c_str());
        }
        if (r != 0)
            done = errno == EEXIST ? fail(replace ? 183 : 80) : failErrno(errno);
    }
    if (!done)
        ::unlink(tmp.c_str());
    if (::close(out) != 0 && done)
        done = failErrno(errno);
    if (!done)
        return done;
    noteNameAdded(b);
    return syncFolderStatus(posixParent(b));
}

Status copyPosix(const std::string& from, const std::string& to, bool failIfExists) {
    int in = openNoWait(AT_FDCWD, from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failOpen(errno, from);
    struct ::stat st;
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(in);
        return fail(5);
    }
    struct ::stat there;
    if (failIfExists && ::lstat(to.c_str(), &there) == 0) {
        ::close(in);
        return fail(80);
    }
    Status copied = copyInto(in, to, st, !failIfExists);
    ::close(in);
    return copied;
}

// A move to another file system: the copy is put in place as copyInto does; only then does
// the source go, and its folder is synced.
Status moveAcross(const std::string& a, const std::string& b, const struct ::stat& st,
                  bool replace) {
    int in = openNoWait(AT_FDCWD, a.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failOpen(errno, a);
    Status placed = copyInto(in, b, st, replace);
    ::close(in);
    if (!placed)
        return placed.code() == 80 ? fail(183) : placed;
    if (::unlink(a.c_str()) != 0)
        return failErrno(errno);
    return syncFolderStatus(posixParent(a));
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
    // The new folder is on the disk once its parent is synced: files synced into it later
    // would otherwise go with it at a power cut.
    return syncFolderStatus(posixParent(p));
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
        if (::mkdir(it->c_str(), 0777) == 0) {
            noteNameAdded(*it);
            if (Status synced = syncFolderStatus(posixParent(*it)); !synced)
                return synced;
        } else if (errno != EEXIST) { // made meanwhile by someone else: as good
            return failOpen(errno, *it);
        }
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
        // The move is on the disk once both folders are synced: the target's first, so that a
        // power cut in between leaves the file in both places at worst, never in neither.
        if (Status st2 = syncFolderStatus(posixParent(b)); !st2)
            return st2;
        if (posixParent(a) != posixParent(b))
            return syncFolderStatus(posixParent(a));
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
