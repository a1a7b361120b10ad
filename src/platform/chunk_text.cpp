#include "platform/chunk_text.h"

#include <algorithm>
#include <mutex>
#include <new>

#include <sys/mman.h>

namespace tq::text_chunks {

namespace {

// Chunks come from the system in slabs of kSlab bytes; a chunk let go waits in the store for the
// next values (the next day's rows write memory the last day wrote), up to kPoolLimit bytes.
// A free chunk carries the link to the next one in its first bytes. The last chunk given back is
// the first taken: the one most likely still in the cache.
constexpr std::size_t kSlab = std::size_t(2) << 20;

class Store {
public:
    static Store& instance() {
        // Never destroyed: values that outlive the statics (a global row) still let go into it.
        static Store* store = new Store;
        return *store;
    }

    char* take() {
        {
            std::lock_guard lock(mutex_);
            if (free_) {
                char* p = free_;
                std::memcpy(&free_, p, sizeof(char*));
                pooled_ -= kChunk;
                most_ = std::max(most_, ++inUse_);
                return p;
            }
        }
        // A slab aligned to its size: the first chunk is the caller's, the others wait.
        void* m =
            ::mmap(nullptr, 2 * kSlab, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            throw std::bad_alloc();
        char* base = static_cast<char*>(m);
        char* slab = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(base) + kSlab - 1) &
                                             ~uintptr_t(kSlab - 1));
        if (slab > base)
            ::munmap(base, static_cast<std::size_t>(slab - base));
        if (slab + kSlab < base + 2 * kSlab)
            ::munmap(slab + kSlab, static_cast<std::size_t>(base + 2 * kSlab - (slab + kSlab)));
        std::lock_guard lock(mutex_);
        for (std::size_t k = kSlab / kChunk; k-- > 1;) {
            char* p = slab + k * kChunk;
            std::memcpy(p, &free_, sizeof(char*));
            free_ = p;
            pooled_ += kChunk;
        }
        most_ = std::max(most_, ++inUse_);
        return slab;
    }

    void give(char* p) noexcept {
        {
            std::lock_guard lock(mutex_);
            --inUse_;
            if (pooled_ + kChunk <= std::max(kPoolLimit, most_ * kChunk)) {
                std::memcpy(p, &free_, sizeof(char*));
                free_ = p;
                pooled_ += kChunk;
                return;
            }
        }
        ::munmap(p, kChunk);
    }

    std::size_t inUse() {
        std::lock_guard lock(mutex_);
        return inUse_;
    }
    std::size_t pooled() {
        std::lock_guard lock(mutex_);
        return pooled_;
    }

private:
    std::mutex mutex_;
    char* free_ = nullptr;
    std::size_t pooled_ = 0;
    std::size_t inUse_ = 0;
    std::size_t most_ = 0; // the most chunks in use at once
};

// The chunk a thread fills. While it fills it, the chunk's count holds kReserve values more than
// stand in it, so that taking room costs no atomic operation: a value taken uses one of them, and
// the ones not used are given up when the chunk is full (or the thread ends).
constexpr uint32_t kReserve = kChunk;

Head* fresh() {
    Head* h = reinterpret_cast<Head*>(Store::instance().take());
    new (&h->values) std::atomic<uint32_t>(kReserve);
    return h;
}

void retire(Head* h, uint32_t taken) {
    if (h->values.fetch_sub(kReserve - taken, std::memory_order_acq_rel) == kReserve - taken)
        give(h);
}

// The thread's chunk, as plain data that stays readable to the thread's very end; `Ending`
// gives the chunk up when the thread ends, and a value made after that (by a later destructor of
// the thread) takes a chunk of its own.
struct Filling {
    Head* head = nullptr;
    uint32_t used = 0;  // bytes of the chunk used, its head included
    uint32_t taken = 0; // values taken from it
    bool ended = false;
};
thread_local Filling filling;

struct Ending {
    bool armed = false;
    ~Ending() {
        if (filling.head)
            retire(filling.head, filling.taken);
        filling.head = nullptr;
        filling.ended = true;
    }
};
thread_local Ending ending;

} // namespace

char* take(std::size_t bytes) {
    Filling& f = filling;
    if (f.ended) [[unlikely]] {
        Head* h = fresh();
        retire(h, 1);
        return reinterpret_cast<char*>(h) + kHead;
    }
    if (!f.head || f.used + bytes > kChunk) [[unlikely]] {
        Head* h = fresh();
        if (f.head)
            retire(f.head, f.taken);
        else
            ending.armed = true; // the thread's first chunk: given up when the thread ends
        f.head = h;
        f.used = kHead;
        f.taken = 0;
    }
    char* p = reinterpret_cast<char*>(f.head) + f.used;
    f.used += static_cast<uint32_t>(bytes);
    ++f.taken;
    return p;
}

char* takeBlock(std::size_t bytes) {
    Filling& f = filling;
    static_assert(kHead % kBlockAlign == 0 && kChunk % kBlockAlign == 0);
    const uint32_t at = (f.used + uint32_t(kBlockAlign - 1)) & ~uint32_t(kBlockAlign - 1);
    if (f.head && !f.ended && at + bytes <= kChunk) [[likely]]
        f.used = at;
    else if (!f.ended)
        f.used = kChunk; // the next chunk's room starts aligned after its head
    return take(bytes);
}

char* nextBlock(std::size_t most) noexcept {
    const Filling& f = filling;
    if (!f.head || f.ended || most > kMaxBlock)
        return nullptr;
    const uint32_t at = (f.used + uint32_t(kBlockAlign - 1)) & ~uint32_t(kBlockAlign - 1);
    if (at + most > kChunk)
        return nullptr;
    return reinterpret_cast<char*>(f.head) + at;
}

void give(Head* h) noexcept {
    h->values.~atomic();
    Store::instance().give(reinterpret_cast<char*>(h));
}

std::size_t chunksInUse() {
    return Store::instance().inUse();
}

std::size_t pooledBytes() {
    return Store::instance().pooled();
}

} // namespace tq::text_chunks
