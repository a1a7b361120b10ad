// LogText: the text of a line of the object's logs.
#pragma once

#include "platform/shared_text.h"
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
// trace and, with the current file's name after it, in the error list: the two share one value
// (LogText::pair), which holds the trace's text and the file's shared name and joins them the
// first time the error list's line is read. A copy shares its value; assignment gives the text
// a value of its own. The counts are atomic, as the logs are written under their own lock and
// read on any thread.
class LogText : public text_compare<LogText> {
public:
    static constexpr std::size_t capacity = 255;

    LogText() = default;
    LogText(std::string_view s) : LogText(make(cut(s))) {}
    LogText(const LogText& o) noexcept : p_(o.p_) { hold(); }
    LogText(LogText&& o) noexcept : p_(std::exchange(o.p_, 0)) {}
    // Copies and texts alike: the old value is let go with the argument.
    LogText& operator=(LogText o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    LogText& operator=(std::string_view s) { return *this = LogText(s); }
    ~LogText() { drop(); }

    void assign(std::string_view s) { *this = LogText(s); }
    void clear() { *this = LogText(); }

    // The trace's and the error list's texts of one line: the text as said, and the text
    // without its trailing blanks, a blank and the file's name.
    static std::pair<LogText, LogText> pair(std::string_view text, const stext<255>& file) {
        const std::string_view f = file.view();
        if (!text.empty() && text.size() < capacity - 1 && text.back() != ' ' &&
            !std::memchr(text.data(), 0, text.size())) {
            // One value: the text and the shared name, joined when the error line is read.
            const std::size_t whole = std::min(capacity - 1, text.size() + 1 + f.size());
            auto* b = static_cast<Joined*>(::operator new(sizeof(Joined) + text.size()));
            new (b) Joined{{1},
                           static_cast<uint32_t>(whole),
                           static_cast<uint32_t>(text.size()),
                           file,
                           {nullptr}};
            std::memcpy(b->text(), text.data(), text.size());
            LogText w;
            w.p_ = reinterpret_cast<uintptr_t>(b) | kJoined;
            LogText h = w;
            h.p_ |= kHead;
            return {std::move(h), std::move(w)};
        }
        // (No blank left: npos + 1 is 0.)
        std::string d(text.substr(0, text.find_last_not_of(' ') + 1));
        d += ' ';
        d += f;
        return {LogText(text), LogText(d)};
    }

    std::size_t size() const { return view().size(); }
    bool empty() const { return p_ == 0; }
    std::string_view view() const {
        if (p_ & kJoined) {
            Joined* j = joined();
            return (p_ & kHead) ? std::string_view(j->text(), j->head) : j->whole();
        }
        const Block* b = block();
        if (!b)
            return {};
        return {b->text(), b->size};
    }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

private:
    struct Block {
        std::atomic<uint32_t> refs;
        uint32_t size;
        char* text() { return reinterpret_cast<char*>(this + 1); }
        const char* text() const { return reinterpret_cast<const char*>(this + 1); }
    };
    // The trace's and the error list's value of one line: the trace's text after it.
    struct Joined {
        std::atomic<uint32_t> refs;
        uint32_t size; // of the error list's line
        uint32_t head; // of the trace's
        stext<255> file;
        std::atomic<char*> joined;
        char* text() { return reinterpret_cast<char*>(this + 1); }
        std::string_view whole() {
            char* w = joined.load(std::memory_order_acquire);
            if (!w) {
                char* n = new char[size];
                std::memcpy(n, text(), head);
                n[head] = ' ';
                if (size > head + 1)
                    std::memcpy(n + head + 1, file.view().data(), size - head - 1);
                if (joined.compare_exchange_strong(w, n, std::memory_order_acq_rel))
                    w = n;
                else
                    delete[] n;
            }
            return {w, size};
        }
    };
    static constexpr uintptr_t kHead = 1, kJoined = 2;

    static std::string_view cut(std::string_view s) {
        std::size_t n = std::min(s.size(), capacity - 1);
        if (const void* nul = n ? std::memchr(s.data(), 0, n) : nullptr)
            n = static_cast<std::size_t>(static_cast<const char*>(nul) - s.data());
        return s.substr(0, n);
    }
    static LogText make(std::string_view s) {
        LogText t;
        if (s.empty())
            return t;
        auto* b = static_cast<Block*>(::operator new(sizeof(Block) + s.size()));
        new (&b->refs) std::atomic<uint32_t>(1);
        b->size = static_cast<uint32_t>(s.size());
        std::memcpy(b->text(), s.data(), s.size());
        t.p_ = reinterpret_cast<uintptr_t>(b);
        return t;
    }
    Block* block() const { return reinterpret_cast<Block*>(p_ & ~(kHead | kJoined)); }
    Joined* joined() const { return reinterpret_cast<Joined*>(p_ & ~(kHead | kJoined)); }
    std::atomic<uint32_t>* refs() const {
        if (!p_)
            return nullptr;
        return (p_ & kJoined) ? &joined()->refs : &block()->refs;
    }
    void hold() {
        if (auto* r = refs())
            r->fetch_add(1, std::memory_order_relaxed);
    }
    void drop() {
        auto* r = refs();
        if (!r || r->fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        if (p_ & kJoined) {
            Joined* j = joined();
            delete[] j->joined.load(std::memory_order_acquire);
            j->~Joined();
            ::operator delete(j);
        } else {
            Block* b = block();
            b->refs.~atomic();
            ::operator delete(b);
        }
    }

    uintptr_t p_ = 0;
};

} // namespace tq
