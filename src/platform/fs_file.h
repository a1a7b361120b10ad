// fs::File: an open file of the file layer, and the modes it opens in.
#pragma once

#include "platform/status.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq::fs {

enum class Mode {
    Read, // existing file, reading
    // Existing file, reading, under a read lock (fcntl, held while open) that a program
    // writing the file under its lock refuses: error 32 while one holds it.
    ReadExclusive,
    ReadWrite, // existing file, reading and writing
    Create,    // new or truncated file, writing
    CreateNew, // new file only (error 80 when it is there), writing
    Append,    // new or existing file, writing at its end
};

// An open file. Not copyable; closing is automatic.
class File {
public:
    File() = default;
    ~File();
    File(File&& o) noexcept;
    File& operator=(File&& o) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    Status open(std::string_view path, Mode mode);
    bool isOpen() const { return fd_ >= 0; }
    Status close();
    // `done` gets the bytes read (fewer than asked only at the end of the file) or written.
    Status read(void* buf, std::size_t count, std::size_t& done);
    // One read of the system: `done` may be fewer than asked before the end of the file too, and
    // is 0 only at the end. For a caller that knows the file's size and stops when it has it.
    Status readSome(void* buf, std::size_t count, std::size_t& done);
    // The same at the offset `at`, leaving the file's position alone (several threads may
    // read one file so).
    Status readAt(int64_t at, void* buf, std::size_t count, std::size_t& done);
    Status write(const void* buf, std::size_t count, std::size_t& done);
    // Writes everything or fails.
    Status writeAll(const void* buf, std::size_t count);
    Status seek(int64_t pos);
    Status size(uint64_t& bytes) const;
    Status sync();
    // Sets the last-access and last-write times (local date and time).
    Status setTimes(int32_t date, int32_t time);
    const std::string& posixPath() const { return path_; }

private:
    friend class AtomicFile;
    friend class FolderReader;
    friend class FolderWriter;
    friend class MappedFile;
    int fd_ = -1;
    std::string path_;
};

} // namespace tq::fs
