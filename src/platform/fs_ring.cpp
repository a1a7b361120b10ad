#include "platform/fs_ring.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#if defined(__linux__) && __has_include(<linux/io_uring.h>)
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#define TQ_HAVE_RING 1
#else
#define TQ_HAVE_RING 0
#endif

namespace tq::fs::detail {

namespace {
// Whether rings are used: no longer once the system refused one (or tests turned them off).
std::atomic<bool> gAllowed{true};

#if TQ_HAVE_RING
// The ring's heads and tails are shared with the system.
unsigned loadAcquire(unsigned* p) {
    return std::atomic_ref<unsigned>(*p).load(std::memory_order_acquire);
}
void storeRelease(unsigned* p, unsigned v) {
    std::atomic_ref<unsigned>(*p).store(v, std::memory_order_release);
}
#endif
} // namespace

#if TQ_HAVE_RING
struct FileRing::Sqe {
    io_uring_sqe s;
};
#else
struct FileRing::Sqe {};
#endif

void FileRing::setAllowed(bool allowed) {
    gAllowed.store(allowed, std::memory_order_relaxed);
}

FileRing::~FileRing() {
    // Results that never came back leave the ring in place: the system may still write into
    // the buffers and rings of its calls.
    if (inFlight_ == 0)
        release();
}

void FileRing::release() {
#if TQ_HAVE_RING
    if (sqeMap_)
        ::munmap(sqeMap_, sqeMapBytes_);
    if (cqMap_ && cqMap_ != sqMap_)
        ::munmap(cqMap_, cqMapBytes_);
    if (sqMap_)
        ::munmap(sqMap_, sqMapBytes_);
    if (fd_ >= 0)
        ::close(fd_);
#endif
    fd_ = -1;
    sqMap_ = cqMap_ = sqeMap_ = nullptr;
}

bool FileRing::open(unsigned calls) {
#if TQ_HAVE_RING
    if (fd_ >= 0)
        return true;
    if (!gAllowed.load(std::memory_order_relaxed))
        return false;
    io_uring_params p{};
    const long fd = ::syscall(__NR_io_uring_setup, calls, &p);
    if (fd < 0) {
        // No ring on this system, or none for this process: not asked for again.
        gAllowed.store(false, std::memory_order_relaxed);
        return false;
    }
    fd_ = static_cast<int>(fd);
    sqMapBytes_ = p.sq_off.array + p.sq_entries * sizeof(unsigned);
    cqMapBytes_ = p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe);
    const bool single = (p.features & IORING_FEAT_SINGLE_MMAP) != 0;
    if (single)
        sqMapBytes_ = cqMapBytes_ = std::max(sqMapBytes_, cqMapBytes_);
    const auto map = [&](std::size_t bytes, off_t what) -> void* {
        void* m =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_, what);
        return m == MAP_FAILED ? nullptr : m;
    };
    sqMap_ = map(sqMapBytes_, IORING_OFF_SQ_RING);
    cqMap_ = !sqMap_ ? nullptr : single ? sqMap_ : map(cqMapBytes_, IORING_OFF_CQ_RING);
    sqeMapBytes_ = p.sq_entries * sizeof(io_uring_sqe);
    sqeMap_ = cqMap_ ? map(sqeMapBytes_, IORING_OFF_SQES) : nullptr;
    if (!sqeMap_) {
        release();
        return false;
    }
    auto* sq = static_cast<char*>(sqMap_);
    auto* cq = static_cast<char*>(cqMap_);
    sqTail_ = reinterpret_cast<unsigned*>(sq + p.sq_off.tail);
    sqMask_ = *reinterpret_cast<unsigned*>(sq + p.sq_off.ring_mask);
    sqArray_ = reinterpret_cast<unsigned*>(sq + p.sq_off.array);
    cqHead_ = reinterpret_cast<unsigned*>(cq + p.cq_off.head);
    cqTail_ = reinterpret_cast<unsigned*>(cq + p.cq_off.tail);
    cqMask_ = *reinterpret_cast<unsigned*>(cq + p.cq_off.ring_mask);
    cqes_ = cq + p.cq_off.cqes;
    // The completions have room for twice the submissions: every result of a full ring fits.
    room_ = p.sq_entries;
    return true;
#else
    (void)calls;
    return false;
#endif
}

FileRing::Sqe* FileRing::next(uint8_t op, int fd, uint64_t tag) {
#if TQ_HAVE_RING
    if (fd_ < 0 || queued_ + inFlight_ >= room_)
        return nullptr;
    const unsigned tail = *sqTail_ + static_cast<unsigned>(queued_);
    const unsigned i = tail & sqMask_;
    auto* e = static_cast<Sqe*>(sqeMap_) + i;
    std::memset(e, 0, sizeof *e);
    e->s.opcode = op;
    e->s.fd = fd;
    e->s.user_data = tag;
    sqArray_[i] = i;
    ++queued_;
    return e;
#else
    (void)op, (void)fd, (void)tag;
    return nullptr;
#endif
}

bool FileRing::openAt(int dirFd, const char* name, int flags, uint64_t tag) {
#if TQ_HAVE_RING
    Sqe* e = next(IORING_OP_OPENAT, dirFd, tag);
    if (e) {
        e->s.addr = reinterpret_cast<uintptr_t>(name);
        e->s.open_flags = static_cast<uint32_t>(flags);
    }
    return e != nullptr;
#else
    (void)dirFd, (void)name, (void)flags, (void)tag;
    return false;
#endif
}

bool FileRing::read(int fd, void* buffer, uint32_t bytes, uint64_t offset, uint64_t tag) {
#if TQ_HAVE_RING
    Sqe* e = next(IORING_OP_READ, fd, tag);
    if (e) {
        e->s.addr = reinterpret_cast<uintptr_t>(buffer);
        e->s.len = bytes;
        e->s.off = offset;
        // A hard link holds the next call back until this one is done, even when it fails or
        // reads less than asked (a read of a file's size and one byte more always does).
        e->s.flags = IOSQE_IO_HARDLINK;
    }
    return e != nullptr;
#else
    (void)fd, (void)buffer, (void)bytes, (void)offset, (void)tag;
    return false;
#endif
}

bool FileRing::close(int fd, uint64_t tag) {
#if TQ_HAVE_RING
    return next(IORING_OP_CLOSE, fd, tag) != nullptr;
#else
    (void)fd, (void)tag;
    return false;
#endif
}

void FileRing::reap(Done done, void* context) {
#if TQ_HAVE_RING
    unsigned head = *cqHead_;
    const unsigned tail = loadAcquire(cqTail_);
    const auto* cqes = static_cast<const io_uring_cqe*>(cqes_);
    for (; head != tail; ++head) {
        const io_uring_cqe& c = cqes[head & cqMask_];
        --inFlight_;
        done(context, c.user_data, c.res);
    }
    storeRelease(cqHead_, head);
#else
    (void)done, (void)context;
#endif
}

bool FileRing::run(Done done, void* context) {
#if TQ_HAVE_RING
    if (fd_ < 0)
        return false;
    // The queued calls are visible to the system once the tail says so.
    storeRelease(sqTail_, *sqTail_ + static_cast<unsigned>(queued_));
    while (queued_ != 0 || inFlight_ != 0) {
        const long n = ::syscall(__NR_io_uring_enter, fd_, static_cast<unsigned>(queued_), 1u,
                                 IORING_ENTER_GETEVENTS, nullptr, 0);
        if (n < 0) {
            const int err = errno;
            reap(done, context);
            // Interrupted, or the system short of room for a moment: asked again.
            if (err == EINTR || err == EAGAIN || err == EBUSY)
                continue;
            // No ring is used again; calls not handed over are never made. With none in flight
            // this one goes at once.
            gAllowed.store(false, std::memory_order_relaxed);
            queued_ = 0;
            if (inFlight_ == 0)
                release();
            return false;
        }
        queued_ -= static_cast<std::size_t>(n);
        inFlight_ += static_cast<std::size_t>(n);
        reap(done, context);
    }
    return true;
#else
    (void)done, (void)context;
    return false;
#endif
}

} // namespace tq::fs::detail
