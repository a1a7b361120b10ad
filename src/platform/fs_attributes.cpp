// File attributes over POSIX: read-only is the file's permission to write; the DOS attributes
// a file system has no bit for (archive, hidden, system) are kept where Samba keeps them, in
// the extended attribute "user.DOSATTRIB" as a hexadecimal number.
#include "platform/fs.h"
#include "platform/fs_posix.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace tq::fs {

namespace detail {

constexpr const char* kDosAttrib = "user.DOSATTRIB";
constexpr uint32_t kDosBits = AttrArchive | AttrHidden | AttrSystem;

bool dosAttributes(const std::string& posix, uint32_t& bits) {
    char v[32];
    const ssize_t n = ::getxattr(posix.c_str(), kDosAttrib, v, sizeof v - 1);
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
