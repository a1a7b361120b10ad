// Buffered sequential reading of DBF and memo files over the file layer.
#pragma once

#include "platform/fs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::dbfio {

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

} // namespace tq::dbfio
