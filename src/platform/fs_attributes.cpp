// File attributes over POSIX: read-only is the file's permission to write; the DOS attributes
// a file system has no bit for (archive, hidden, system) are kept where Samba keeps them, in
// the extended attribute "user.DOSATTRIB" as a hexadecimal number.
#include "platform/fs.h"
#include "platform/fs_posix.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tq::fs {

namespace detail {

constexpr const char* kDosAttrib = "user.DOSATTRIB";
constexpr uint32_t kDosBits = AttrArchive | AttrHidden | AttrSystem;

namespace {

// The bits of the attribute's value, `n` bytes read into `v` (of room for one more).
bool dosBitsOf(char* v, ssize_t n, uint32_t& bits) {
    if (n <= 0)
        return false;
    v[n] = 0;
    char* end = nullptr;
    const unsigned long x = std::strtoul(v, &end, 16);
    if (end == v)
        return false;
    bits = static_cast<uint32_t>(x) & kDosBits;
    return true;
}

#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
// The system's call that reads an extended attribute of a name inside an open folder (Linux
// 6.13 on); older systems do not know it.
#ifdef SYS_getxattrat
constexpr long kGetxattrat = SYS_getxattrat;
#else
constexpr long kGetxattrat = 464;
#endif
struct XattrArgs {
    uint64_t value;
    uint32_t size;
    uint32_t flags;
};
std::atomic<bool> gNoGetxattrat{false};
#endif

} // namespace

bool dosAttributesOf(int fd, uint32_t& bits) {
    char v[32];
    return dosBitsOf(v, ::fgetxattr(fd, kDosAttrib, v, sizeof v - 1), bits);
}

bool dosAttributes(const std::string& posix, uint32_t& bits) {
    char v[32];
    return dosBitsOf(v, ::getxattr(posix.c_str(), kDosAttrib, v, sizeof v - 1), bits);
}

bool dosAttributesAt(int dirFd, const char* name, const std::string& folder, uint32_t& bits) {
#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
    if (!gNoGetxattrat.load(std::memory_order_relaxed)) {
        char v[32];
        XattrArgs args{reinterpret_cast<uintptr_t>(v), sizeof v - 1, 0};
        const long n = ::syscall(kGetxattrat, dirFd, name, 0, kDosAttrib, &args, sizeof args);
        if (n >= 0)
            return dosBitsOf(v, static_cast<ssize_t>(n), bits);
        // No such attribute, none on this file system, or a value longer than the room: what
        // the whole path would say too. Any other failure is left to the whole path to answer.
        const int err = errno;
        if (err == ENODATA || err == EOPNOTSUPP || err == ERANGE)
            return false;
        if (err == ENOSYS)
            gNoGetxattrat.store(true, std::memory_order_relaxed);
    }
#endif
    return dosAttributes(joinPosix(folder, name), bits);
}

} // namespace detail

Status setAttributes(std::string_view path, uint32_t attrib) {
    const std::string p = toPosix(path);
    struct ::stat st;
    if (::stat(p.c_str(), &st) != 0)
        return detail::failOpen(errno, p);
    mode_t mode = st.st_mode & 07777;
    mode = (attrib & AttrReadOnly) ? mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)
                                   : mode | S_IWUSR;
    if (mode != (st.st_mode & 07777) && ::chmod(p.c_str(), mode) != 0)
        return detail::failOpen(errno, p);
    char v[16];
    std::snprintf(v, sizeof v, "0x%x", static_cast<unsigned>(attrib & detail::kDosBits));
    if (::setxattr(p.c_str(), detail::kDosAttrib, v, std::char_traits<char>::length(v), 0) != 0)
        return detail::failOpen(errno, p);
    return Status();
}

} // namespace tq::fs
