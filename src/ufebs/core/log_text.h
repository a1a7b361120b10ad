// LogText: the text of a line of the object's logs.
#pragma once

#include "platform/text_compare.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace tq {

// A line of the day's log, cut on assignment as a cstring<255> is (254 bytes, and the value
// ends at a NUL). A day may log a line per message, and a line at an error level stands in the
// trace and, with the current file's name after it, in the error list: the two share one value,
// the trace's line reading the head of the error list's one (LogText::pair). A copy shares its
// value; assignment gives the text a value of its own. The count is atomic, as the logs are
// written under their own lock and read on any thread.
class LogText : public text_compare<LogText> {
public:
    static constexpr std::size_t capacity = 255;

    LogText() = default;
    LogText(std::string_view s) { assign(s); }
    LogText(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
    LogText(const LogText& o) noexcept : p_(o.p_) { hold(); }
    LogText(LogText&& o) noexcept : p_(o.p_) { o.p_ = 0; }
    LogText& operator=(const LogText& o) noexcept {
        if (p_ != o.p_) {
            drop();
            p_ = o.p_;
            hold();
        }
        return *this;
    }
    LogText& operator=(LogText&& o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~LogText() { drop(); }
    LogText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    LogText& operator=(const char* s) {
        assign(s ? std::string_view(s) : std::string_view());
        return *this;
    }
    LogText& operator=(const std::string& s) {
        assign(std::string_view(s));
        return *this;
    }

    void assign(std::string_view s) {
        LogText t = make(cut(s), 0);
        std::swap(p_, t.p_);
    }
    void clear() {
        drop();
        p_ = 0;
    }

    // The trace's and the error list's texts of one line: when the first is the head of the
    // second (as cut), both read one value; else each holds its own.
    static std::pair<LogText, LogText> pair(std::string_view head, std::string_view whole) {
        head = cut(head);
        whole = cut(whole);
        if (head.empty() || whole.substr(0, head.size()) != head)
            return {LogText(head), LogText(whole)};
        LogText w = make(whole, head.size());
        LogText h = w;
        h.p_ |= kHead;
        return {std::move(h), std::move(w)};
    }

    std::size_t size() const { return view().size(); }
    bool empty() const { return p_ == 0; }
    std::string_view view() const {
        const Block* b = block();
        if (!b)
            return {};
        return {b->text(), (p_ & kHead) ? b->head : b->size};
    }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

private:
    struct Block {
        std::atomic<uint32_t> refs;
        uint32_t size;
        uint32_t head;
        char* text() { return reinterpret_cast<char*>(this + 1); }
        const char* text() const { return reinterpret_cast<const char*>(this + 1); }
    };
    static constexpr uintptr_t kHead = 1;

    static std::string_view cut(std::string_view s) {
        std::size_t n = std::min(s.size(), capacity - 1);
        if (const void* nul = n ? std::memchr(s.data(), 0, n) : nullptr)
            n = static_cast<std::size_t>(static_cast<const char*>(nul) - s.data());
        return s.substr(0, n);
    }
    static LogText make(std::string_view s, std::size_t head) {
        LogText t;
        if (s.empty())
            return t;
        auto* b = static_cast<Block*>(::operator new(sizeof(Block) + s.size()));
        new (&b->refs) std::atomic<uint32_t>(1);
        b->size = static_cast<uint32_t>(s.size());
        b->head = static_cast<uint32_t>(head);
        std::memcpy(b->text(), s.data(), s.size());
        t.p_ = reinterpret_cast<uintptr_t>(b);
        return t;
    }
    Block* block() const { return reinterpret_cast<Block*>(p_ & ~kHead); }
    void hold() {
        if (Block* b = block())
            b->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void drop() {
        Block* b = block();
        if (b && b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            b->refs.~atomic();
            ::operator delete(b);
        }
    }

    uintptr_t p_ = 0;
};

} // namespace tq
