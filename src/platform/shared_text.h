// stext<N>: a cstring<N> (fixed_text.h) whose value is shared by its copies.
#pragma once

#include "platform/text_compare.h"

#include <algorithm>
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace tq {

// A text that many records of one kind hold alike (the file path of every message a file
// brings to the day): a copy shares the value, so a hundred thousand records of one file hold
// one path. It cuts on assignment as cstring<N> does (N-1 bytes, and the value ends at a NUL)
// and reads and compares the same; an empty value costs the pointer alone. Assignment gives the
// text a value of its own: the other holders keep theirs. The count is atomic, so copies may
// live on several threads; the value itself is never written once made.
template <std::size_t N> class stext : public text_compare<stext<N>> {
public:
    static_assert(N >= 1, "an stext needs room for its NUL");
    static constexpr std::size_t capacity = N;

    stext() = default;
    stext(std::string_view s) { assign(s); }
    stext(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
    stext(const stext& o) noexcept : p_(o.p_) { hold(); }
    stext(stext&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    stext& operator=(const stext& o) noexcept {
        if (p_ != o.p_) {
            drop();
            p_ = o.p_;
            hold();
        }
        return *this;
    }
    stext& operator=(stext&& o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~stext() { drop(); }

    stext& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    stext& operator=(const char* s) {
        assign(s ? std::string_view(s) : std::string_view());
        return *this;
    }
    stext& operator=(const std::string& s) {
        assign(s);
        return *this;
    }

    void assign(std::string_view s) {
        const std::size_t n = keptLength(s, N);
        Block* p = nullptr;
        if (n) {
            // The value may come from this text itself: it is copied before the old one goes.
            p = static_cast<Block*>(::operator new(sizeof(Block) + n + 1));
            new (&p->refs) std::atomic<uint32_t>(1);
            p->size = static_cast<uint32_t>(n);
            std::memcpy(p->text(), s.data(), n);
            p->text()[n] = 0;
        }
        drop();
        p_ = p;
    }
    void clear() {
        drop();
        p_ = nullptr;
    }

    std::size_t size() const { return p_ ? p_->size : 0; }
    bool empty() const { return p_ == nullptr; }
    const char* c_str() const { return p_ ? p_->text() : ""; }
    const char* data() const { return c_str(); }
    std::string_view view() const {
        return p_ ? std::string_view(p_->text(), p_->size) : std::string_view();
    }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    // Whether two texts share one value (not only an equal one).
    bool sharesWith(const stext& o) const { return p_ == o.p_; }

private:
    struct Block {
        std::atomic<uint32_t> refs;
        uint32_t size;
        char* text() { return reinterpret_cast<char*>(this + 1); }
        const char* text() const { return reinterpret_cast<const char*>(this + 1); }
    };
    void hold() {
        if (p_)
            p_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void drop() {
        if (p_ && p_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            p_->refs.~atomic();
            ::operator delete(p_);
        }
    }
    Block* p_ = nullptr;
};

} // namespace tq
