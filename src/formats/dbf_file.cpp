/*
 * Puts buffers between the table code and the file layer. In serves small reads from a 64 KB block
 * that it refills when empty; Out gathers bytes in buf_ and passes them on once that size is
 * reached. A failure in Out is sticky: write and writeAt then refuse, and commit aborts the new
 * file instead of putting it in place.
 */
#include "formats/dbf_file.h"

#include "common/misc.h"

#include <algorithm>
#include <cstring>

namespace tq::dbfio {

namespace {
constexpr std::size_t kBuffer = 1 << 16;
}

std::string errorText(uint32_t code) {
    return cMisc().mGetErrorText(static_cast<int32_t>(code));
}

// A system file counts as missing too, as does a path that fs::stat cannot examine.
bool exists(std::string_view path) {
    fs::Info info;
    return fs::stat(path, info) && !(info.attrib & (fs::AttrDirectory | fs::AttrSystem));
}

bool In::open(std::string_view path) {
    close();
    if (!f_.open(path, fs::Mode::Read))
        return false;
    if (!f_.size(size_)) {
        close();
        return false;
    }
    return true;
}

bool In::read(void* buf, std::size_t n) {
    if (!f_.isOpen())
        return false;
    char* out = static_cast<char*>(buf);
    while (n > 0) {
        if (at_ == end_) {
            // A read as large as the buffer goes straight to the caller.
            std::size_t got = 0;
            // Reached only with the buffer drained, which keeps the bytes in order: with 100
            // unread, a read of 70000 copies those 100 and fetches 69900 directly.
            if (n >= kBuffer)
                return f_.read(out, n, got) && got == n;
            buf_.resize(kBuffer);
            if (!f_.read(buf_.data(), buf_.size(), got) || got == 0)
                return false;
            at_ = 0;
            end_ = got;
        }
        std::size_t take = std::min(n, end_ - at_);
        std::memcpy(out, buf_.data() + at_, take);
        at_ += take;
        out += take;
        n -= take;
    }
    return true;
}

bool In::seek(uint64_t pos) {
    // The buffered bytes belong to the old position, so they are dropped before moving.
    at_ = end_ = 0;
    return f_.isOpen() && f_.seek(static_cast<int64_t>(pos)).ok();
}

void In::close() {
    (void)f_.close();
    size_ = 0;
    at_ = end_ = 0;
}

bool Out::fail(Status why) {
    err_ = why.code();
    failed_ = true;
    return false;
}

bool Out::create(std::string_view path) {
    abort();
    failed_ = false;
    err_ = 0;
    if (Status st = f_.open(path); !st)
        return fail(st);
    return true;
}

bool Out::flush() {
    if (buf_.empty())
        return true;
    Status st = f_.file().writeAll(buf_.data(), buf_.size());
    buf_.clear();
    return st ? true : fail(st);
}

bool Out::write(const void* buf, std::size_t n) {
    if (!f_.isOpen() || failed_)
        return false;
    buf_.append(static_cast<const char*>(buf), n);
    return buf_.size() < kBuffer || flush();
}

bool Out::writeAt(uint64_t pos, const void* buf, std::size_t n) {
    if (!f_.isOpen() || failed_)
        return false;
    // Bytes still in the buffer come earlier than this call, and pos may lie among them, so they
    // must reach the file first.
    if (!flush())
        return false;
    // Later writes go on at the end of the file.
    fs::File& f = f_.file();
    if (Status st = f.seek(static_cast<int64_t>(pos)); !st)
        return fail(st);
    if (Status st = f.writeAll(buf, n); !st)
        return fail(st);
    uint64_t end = 0;
    if (Status st = f.size(end); !st)
        return fail(st);
    if (Status st = f.seek(static_cast<int64_t>(end)); !st)
        return fail(st);
    return true;
}

bool Out::commit() {
    if (!f_.isOpen())
        return false;
    if (!failed_ && flush())
        if (Status st = f_.commit(); !st)
            fail(st);
    if (failed_) {
        f_.abort();
        return false;
    }
    return true;
}

// Leaves failed_ and err_ as they are, so the reason can still be read afterwards; create() resets
// them.
void Out::abort() {
    buf_.clear();
    f_.abort();
}

} // namespace tq::dbfio
