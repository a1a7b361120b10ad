// Replace-on-commit writing of DBF and memo files over the file layer.
#pragma once

#include "platform/fs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::dbfio {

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
