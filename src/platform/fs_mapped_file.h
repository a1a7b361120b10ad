// fs::MappedFile: a whole open file mapped into memory.
#pragma once

#include "platform/fs_file.h"

#include <cstddef>

namespace tq::fs {

// A whole open file mapped into memory and shared with every other mapping of it: what is
// written through a writable mapping is in the file at once. The mapping stays valid after
// the File it came from is closed.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Fails when the file is not open, is empty (error 1006) or cannot be
    // mapped; writable needs a file opened for reading and writing.
    Status map(const File& file, bool writable);
    // Writes the changes back and releases the mapping.
    void unmap();
    unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace tq::fs
