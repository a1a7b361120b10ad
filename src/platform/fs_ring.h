// fs::detail::FileRing: the system's ring of calls (io_uring) for work on many small files at
// once. The calls of a batch (opens, reads, closes) are handed to the system together and their
// results come back together: one system call for the batch, where the calls one by one cost one
// each. Where the system has no ring, or refuses one, open() says so and the caller makes its
// calls one by one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tq::fs::detail {

class FileRing {
public:
    FileRing() = default;
    ~FileRing();
    FileRing(const FileRing&) = delete;
    FileRing& operator=(const FileRing&) = delete;

    // Sets the ring up with room for `calls` calls at once. False when the system gives none;
    // after the first refusal no ring is asked for again.
    bool open(unsigned calls);
    bool isOpen() const { return fd_ >= 0; }
    // Calls queued up to the room open() gave, each with a tag its result comes back with. A
    // name is copied by the system when the call is handed over; a read's buffer must stay
    // until its result is back.
    bool openAt(int dirFd, const char* name, int flags, uint64_t tag);
    // A read: the call queued after it is made only once the read is done, whatever it came to
    // (a close queued next lets the descriptor go after the read, never before).
    bool read(int fd, void* buffer, uint32_t bytes, uint64_t offset, uint64_t tag);
    bool close(int fd, uint64_t tag);
    // Hands the queued calls to the system, in their order, and waits for all of them: each
    // result (what the call returns, or -errno) to `done(context, tag, result)`. False when the
    // ring failed: the calls whose results did not come back were not made, unless inFlight()
    // says otherwise (their buffers must then stay for good).
    using Done = void (*)(void* context, uint64_t tag, int32_t result);
    bool run(Done done, void* context);
    // Calls handed over whose results are not back.
    std::size_t inFlight() const { return inFlight_; }

    // Whether rings are used at all (tests compare both ways).
    static void setAllowed(bool allowed);

private:
    struct Sqe;
    // The next call's entry, its operation, descriptor and tag set; nullptr when the ring is
    // full.
    Sqe* next(uint8_t op, int fd, uint64_t tag);
    void reap(Done done, void* context);
    void release();

    int fd_ = -1;
    void* sqMap_ = nullptr;
    void* cqMap_ = nullptr;
    void* sqeMap_ = nullptr;
    std::size_t sqMapBytes_ = 0, cqMapBytes_ = 0, sqeMapBytes_ = 0;
    unsigned* sqTail_ = nullptr;
    unsigned sqMask_ = 0;
    unsigned* sqArray_ = nullptr;
    unsigned* cqHead_ = nullptr;
    unsigned* cqTail_ = nullptr;
    unsigned cqMask_ = 0;
    void* cqes_ = nullptr;
    unsigned room_ = 0;
    std::size_t queued_ = 0;   // calls queued, not handed over
    std::size_t inFlight_ = 0; // handed over, results not back
};

} // namespace tq::fs::detail
