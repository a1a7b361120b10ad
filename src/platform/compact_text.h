// Compact text fields: ctext<N>, a cstring<N> (fixed_text.h) whose room follows its value.
#pragma once

#include "platform/text_compare.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace tq {

// A cstring<N> whose room follows its value: a row kept by the thousand (a payment of the day)
// holds its long texts this way. It cuts on assignment as cstring<N> does (N-1 bytes, and the
// value ends at a NUL), compares and reads the same; an empty value costs the pointer alone and
// any other value its own bytes on the heap. Generic code that lays a record out by its fields
// sees it only as a heap text field (TQ_HEAPTEXT, heap_text_field.h).
template <std::size_t N> class ctext : public text_compare<ctext<N>> {
public:
    static_assert(N >= 1, "a ctext needs room for its NUL");
    static constexpr std::size_t capacity = N;

    ctext() = default;
    ctext(std::string_view s) { assign(s); }
    ctext(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
    ctext(const ctext& o) { assign(o.view()); }
    ctext(ctext&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ctext& operator=(const ctext& o) {
        if (this != &o)
            assign(o.view());
        return *this;
    }
    ctext& operator=(ctext&& o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ctext() { delete[] p_; }

    ctext& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    ctext& operator=(const char* s) {
        assign(s ? std::string_view(s) : std::string_view());
        return *this;
    }
    ctext& operator=(const std::string& s) {
        assign(s);
        return *this;
    }

    void assign(std::string_view s) {
        const std::size_t n = keptLength(s, N);
        char* p = nullptr;
        if (n) {
            // A cut value may come from this text itself.
            p = new char[n + 1];
            std::memcpy(p, s.data(), n);
            p[n] = 0;
        }
        delete[] p_;
        p_ = p;
    }
    void clear() {
        delete[] p_;
        p_ = nullptr;
    }

    std::size_t size() const { return p_ ? std::strlen(p_) : 0; }
    bool empty() const { return p_ == nullptr; }
    const char* c_str() const { return p_ ? p_ : ""; }
    const char* data() const { return c_str(); }
    std::string_view view() const { return p_ ? std::string_view(p_) : std::string_view(); }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

private:
    char* p_ = nullptr;
};

} // namespace tq
