#include "formats/dbf_file.h"

#include "platform/fs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq::dbfio {

std::string hostPath(std::string_view path) {
    return fs::toPosix(path);
}

std::string errorText(int err) {
    // The Win32 codes and texts the operator's messages have always carried.
    int code = 31;
    const char* text = "GEN FAILURE";
    switch (err) {
    case ENOENT:
        code = 2;
        text = "FILE NOT FOUND";
        break;
    case ENOTDIR:
        code = 3;
        text = "PATH NOT FOUND";
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        code = 5;
        text = "ACCESS DENIED";
        break;
    case EBUSY:
        code = 32;
        text = "SHARING VIOLATION";
        break;
    case ENOSPC:
    case EDQUOT:
        code = 112;
        text = "DISK FULL";
        break;
    case EIO:
        code = 1117;
        text = "IO DEVICE";
        break;
    default:
        break;
    }
    return "ERROR CODE " + std::to_string(code) + ": " + text;
}

bool exists(std::string_view path) {
    struct stat st {};
    return ::stat(hostPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool In::open(std::string_view path) {
    close();
    std::string p = hostPath(path);
    f_ = std::fopen(p.c_str(), "rb");
    if (!f_) {
        err_ = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fileno(f_), &st) != 0 || !S_ISREG(st.st_mode)) {
        err_ = errno ? errno : EACCES;
        close();
        return false;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    static_cast<void>(std::setvbuf(f_, nullptr, _IOFBF, 1 << 16));
    return true;
}

bool In::read(void* buf, std::size_t n) {
    if (!f_)
        return false;
    if (n == 0)
        return true;
    std::size_t got = std::fread(buf, 1, n, f_);
    if (got != n)
        err_ = std::ferror(f_) ? errno : 0;
    return got == n;
}

bool In::seek(uint64_t pos) {
    return f_ && fseeko(f_, static_cast<off_t>(pos), SEEK_SET) == 0;
}

void In::close() {
    if (f_)
        std::fclose(f_);
    f_ = nullptr;
}

bool Out::create(std::string_view path) {
    abort();
    target_ = hostPath(path);
    temp_ = target_ + ".tmp~";
    failed_ = false;
    f_ = std::fopen(temp_.c_str(), "wb");
    if (!f_) {
        err_ = errno;
        failed_ = true;
        return false;
    }
    return true;
}

bool Out::write(const void* buf, std::size_t n) {
    if (!f_ || failed_)
        return false;
    if (n && std::fwrite(buf, 1, n, f_) != n) {
        err_ = errno;
        failed_ = true;
    }
    return !failed_;
}

bool Out::writeAt(uint64_t pos, const void* buf, std::size_t n) {
    if (!f_ || failed_)
        return false;
    if (fseeko(f_, static_cast<off_t>(pos), SEEK_SET) != 0) {
        err_ = errno;
        failed_ = true;
        return false;
    }
    bool ok = write(buf, n);
    if (ok && fseeko(f_, 0, SEEK_END) != 0) {
        err_ = errno;
        failed_ = true;
    }
    return !failed_;
}

bool Out::commit() {
    if (!f_)
        return false;
    if (!failed_ && (std::fflush(f_) != 0 || ::fsync(fileno(f_)) != 0)) {
        err_ = errno;
        failed_ = true;
    }
    if (std::fclose(f_) != 0 && !failed_) {
        err_ = errno;
        failed_ = true;
    }
    f_ = nullptr;
    if (!failed_) {
        // Keep the mode of a file we replace; a new one gets the usual mode.
        struct stat st {};
        if (::stat(target_.c_str(), &st) == 0)
            ::chmod(temp_.c_str(), st.st_mode & 07777);
        if (::rename(temp_.c_str(), target_.c_str()) != 0) {
            err_ = errno;
            failed_ = true;
        }
    }
    if (failed_) {
        ::unlink(temp_.c_str());
        return false;
    }
    temp_.clear();
    return true;
}

void Out::abort() {
    if (f_) {
        std::fclose(f_);
        f_ = nullptr;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

int Map::open(std::string_view path, bool write) {
    close();
    fd_ = ::open(hostPath(path).c_str(), write ? O_RDWR : O_RDONLY);
    if (fd_ < 0) {
        err_ = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        err_ = errno ? errno : EINVAL;
        close();
        return -2;
    }
    size_ = std::size_t(st.st_size);
    void* p =
        ::mmap(nullptr, size_, write ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) {
        err_ = errno;
        size_ = 0;
        close();
        return -2;
    }
    data_ = static_cast<unsigned char*>(p);
    return 0;
}

void Map::close() {
    if (data_) {
        ::msync(data_, size_, MS_SYNC);
        ::munmap(data_, size_);
    }
    data_ = nullptr;
    size_ = 0;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace tq::dbfio
