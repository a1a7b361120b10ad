// The bytes of an ARJ archive as the listing reads them: a buffer in memory, or the archive's
// file read a header at a time (ArjFile).
#pragma once

#include "formats/arj/arj_list.h"
#include "platform/queue.h"

#include <cstdint>
#include <functional>

namespace tq {

class ArjSource {
public:
    virtual ~ArjSource() = default;
    virtual uint64_t size() const = 0;
    // The bytes at `pos`: `got` is how many are there, at most `want` (fewer only at the end
    // of the archive). nullptr when they cannot be read. Valid until the next call.
    virtual const unsigned char* bytes(uint64_t pos, uint32_t want, uint32_t& got) = 0;
    // CRC-32 of `n` bytes at `pos`, which lie inside the archive; false when they cannot be
    // read.
    virtual bool crc(uint64_t pos, uint32_t n, uint32_t& out) = 0;
};

// The listing of cUnArj::mARJ_ListBuff over any source (see there). With checkStored the data
// of each stored member are read for their CRC-32 (LSTYLE10 2 when it fails); without, they
// are skipped, for callers that check every member as they unpack it.
int walkArj(ArjSource& src, Queue<qArjList>& list, bool checkStored);
// The same listing handing each entry to `each` as it is read, none kept: the archive's own
// entry first (its sums over the members left 0), then the members.
int walkArj(ArjSource& src, const std::function<void(const qArjList&)>& each, bool checkStored);
// That listing of an archive held in memory.
int walkArjBuff(const void* buf, uint32_t len, const std::function<void(const qArjList&)>& each,
                bool checkStored);

} // namespace tq
