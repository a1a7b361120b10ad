#include "formats/xls/xls_files.h"

#include "platform/fs.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq::xlsio {

namespace {

// Program paths are CP1251 texts; on disk names are UTF-8.
std::string diskPath(std::string_view path) { return fs::toPosix(path); }

uint32_t win32Error(int err) {
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    case ENOMEM: return 8;
    case ENOSPC: return 112;
    case EEXIST: return 80;
    case EBUSY: return 32;
    default: return 31;
    }
}

} // namespace

uint32_t readFile(std::string_view path, uint64_t cap, std::vector<uint8_t>& out) {
    out.clear();
    int fd = ::open(diskPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return win32Error(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return 5;
    }
    if (static_cast<uint64_t>(st.st_size) > cap) {
        ::close(fd);
        return 8;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(done);
    return 0;
}

uint32_t writeFile(std::string_view path, const std::vector<uint8_t>& bytes) {
    std::string target = diskPath(path);
    std::string tmp = target + ".tq-tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == ENOENT ? 3 : win32Error(errno); // the folder is missing
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            uint32_t e = n < 0 ? win32Error(errno) : 29;
            ::close(fd);
            ::unlink(tmp.c_str());
            return e == 31 ? 29 : e;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        uint32_t e = win32Error(errno);
        ::unlink(tmp.c_str());
        return e == 31 ? 29 : e;
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        uint32_t e = win32Error(errno);
        ::unlink(tmp.c_str());
        return e;
    }
    return 0;
}

std::string errorText(uint32_t code) {
    if (code & 0x80000000u) {
        // Status codes of the storage library.
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", code);
        std::string t = std::string("ERROR CODE ") + hex;
        switch (code) {
        case 0x80030002: t += ": FILE NOT FOUND"; break;
        case 0x80030003: t += ": PATH NOT FOUND"; break;
        case 0x80030005: t += ": ACCESS DENIED"; break;
        case 0x80030008: t += ": INSUFFICIENT MEMORY"; break;
        case 0x8003001D: t += ": WRITE FAULT"; break;
        case 0x8003001E: t += ": READ FAULT"; break;
        case 0x80030050: t += ": FILE ALREADY EXISTS"; break;
        case 0x80030070: t += ": MEDIUM FULL"; break;
        case 0x800300FB: t += ": INVALID HEADER"; break;
        case 0x80030104: t += ": NOT A STORAGE FILE"; break;
        case 0x80030109: t += ": DOCFILE CORRUPT"; break;
        default: break;
        }
        return t;
    }
    std::string t = "ERROR CODE " + std::to_string(code);
    switch (code) {
    case 2: t += ": FILE NOT FOUND"; break;
    case 3: t += ": PATH NOT FOUND"; break;
    case 5: t += ": ACCESS DENIED"; break;
    case 8: t += ": NOT ENOUGH MEMORY"; break;
    case 29: t += ": WRITE FAULT"; break;
    case 30: t += ": READ FAULT"; break;
    case 32: t += ": SHARING VIOLATION"; break;
    case 112: t += ": DISK FULL"; break;
    default: break;
    }
    return t;
}

} // namespace tq::xlsio
