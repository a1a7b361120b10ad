// A long text of a record read from a transport file (a part's Base64, a signature): either its
// own bytes or a place in the file's text, which the values read from one file share. A copy of
// the record copies the place, never the bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace tq::modules::cbr_reports {

class SharedText {
public:
    SharedText() = default;
    SharedText(const SharedText&) = default;
    SharedText& operator=(const SharedText&) = default;
    // A text moved from is empty.
    SharedText(SharedText&& o) noexcept
        : buf_(std::move(o.buf_)), off_(std::exchange(o.off_, 0)), len_(std::exchange(o.len_, 0)) {}
    SharedText& operator=(SharedText&& o) noexcept {
        buf_ = std::move(o.buf_);
        off_ = std::exchange(o.off_, 0);
        len_ = std::exchange(o.len_, 0);
        return *this;
    }
    SharedText(std::string s) { *this = std::move(s); }
    SharedText(const char* s) : SharedText(std::string(s ? s : "")) {}
    // `len` bytes of `buffer` from `offset` on (cut to the buffer).
    SharedText(std::shared_ptr<const std::string> buffer, std::size_t offset, std::size_t len)
        : buf_(std::move(buffer)) {
        if (!buf_ || offset >= buf_->size() || len == 0) {
            buf_.reset();
            return;
        }
        off_ = offset;
        len_ = std::min(len, buf_->size() - offset);
    }
    SharedText& operator=(std::string s) {
        clear();
        if (!s.empty()) {
            len_ = s.size();
            buf_ = std::make_shared<const std::string>(std::move(s));
        }
        return *this;
    }
    SharedText& operator=(const char* s) { return *this = std::string(s ? s : ""); }

    std::string_view view() const {
        return buf_ ? std::string_view(*buf_).substr(off_, len_) : std::string_view();
    }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    std::size_t size() const { return len_; }
    bool empty() const { return len_ == 0; }
    void clear() {
        buf_.reset();
        off_ = len_ = 0;
    }

    // Where the text stands: the buffer (null for an empty text) and its place in it.
    const std::shared_ptr<const std::string>& buffer() const { return buf_; }
    std::size_t offset() const { return off_; }

    friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& o, const SharedText& t) { return o << t.view(); }

private:
    std::shared_ptr<const std::string> buf_;
    std::size_t off_ = 0, len_ = 0;
};

} // namespace tq::modules::cbr_reports
