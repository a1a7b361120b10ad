// Buffered sequential reading and replace-on-commit writing of DBF and memo files over the
// file layer. The table code reads and writes a record at a time; these two keep that from
// costing a system call per record. Paths are the program's CP1251 paths.
#pragma once

#include "platform/fs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::dbfio {

// The text that ends a message about a failure of the file layer ("2: FILE NOT FOUND").
std::string errorText(uint32_t code);
std::string errorText(Status failure);

// True when a file (not a folder) stands at the path.
bool exists(std::string_view path);

// A file opened for sequential reading.
class In {
public:
    bool open(std::string_view path);
    bool isOpen() const { return f_.isOpen(); }
    // Size of the file when it was opened.
    uint64_t size() const { return size_; }
    // Reads exactly n bytes; false when fewer came.
    bool read(void* buf, std::size_t n);
    bool seek(uint64_t pos);
    void close();

private:
    fs::File f_;
    uint64_t size_ = 0;
    std::vector<char> buf_;
    std::size_t at_ = 0, end_ = 0; // unread bytes of buf_
};

// A file written under a temporary name beside its target and put in place by commit(), so a
// failed write never leaves a half file where the old one stood. After a failure error() says
// why.
class Out {
public:
    bool create(std::string_view path);
    bool write(const void* buf, std::size_t n);
    bool writeAt(uint64_t pos, const void* buf, std::size_t n);
    // Flushes, syncs and renames onto the target; false (and nothing replaced) on failure.
    bool commit();
    void abort();
    bool failed() const { return failed_; }
    // The file layer's code of the failure (0 when none).
    uint32_t error() const { return err_; }

private:
    bool flush();
    bool fail(Status why);

    fs::AtomicFile f_;
    std::string buf_;
    bool failed_ = false;
    uint32_t err_ = 0;
};

} // namespace tq::dbfio
