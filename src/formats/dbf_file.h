// The DBF code's one door to the file system: whole-file reads, sequential reads and
// replace-on-commit writes. Kept in one place so that the code above it never names a
// POSIX call; paths are the program's CP1251 paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tq::dbfio {

// The error text the operator knows: "ERROR CODE 2: FILE NOT FOUND".
std::string errorText(int err);

bool exists(std::string_view path);

// A file opened for sequential reading (sharing with writers is the OS default here).
class In {
public:
    In() = default;
    ~In() { close(); }
    In(const In&) = delete;
    In& operator=(const In&) = delete;

    bool open(std::string_view path);
    bool isOpen() const { return f_ != nullptr; }
    // Size of the file when it was opened.
    uint64_t size() const { return size_; }
    // Reads exactly n bytes; false when fewer came.
    bool read(void* buf, std::size_t n);
    bool seek(uint64_t pos);
    void close();
    int error() const { return err_; }

private:
    std::FILE* f_ = nullptr;
    uint64_t size_ = 0;
    int err_ = 0;
};

// A file written under a temporary name beside its target and put in place by commit(), so a
// failed write never leaves a half file where the old one stood.
class Out {
public:
    Out() = default;
    ~Out() { abort(); }
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;

    bool create(std::string_view path);
    bool write(const void* buf, std::size_t n);
    bool writeAt(uint64_t pos, const void* buf, std::size_t n);
    // Flushes, syncs and renames onto the target; false (and nothing replaced) on failure.
    bool commit();
    void abort();
    bool failed() const { return failed_; }
    int error() const { return err_; }

private:
    std::FILE* f_ = nullptr;
    std::string target_, temp_;
    bool failed_ = false;
    int err_ = 0;
};

// A whole file mapped into memory, shared with every other mapping of it.
class Map {
public:
    Map() = default;
    ~Map() { close(); }
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;
    // 0; -1 the file cannot be opened; -2 it cannot be mapped (error() says why).
    int open(std::string_view path, bool write);
    void close();
    unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    int error() const { return err_; }

private:
    int fd_ = -1;
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    int err_ = 0;
};

// The program path as the file system names it.
std::string hostPath(std::string_view path);

} // namespace tq::dbfio
