// The ARJ decoder: methods 1 to 3 (LZ77 with static Huffman codes per block) and method 4
// (LZ77 with fixed variable-length codes).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tq {

// Decodes the packed data of one member into `target`, which holds `originalSize` bytes.
// Returns 0 in every case: whether the member came out right is judged by the caller's
// CRC-32 check. Any other method writes nothing.
//
// The decoder never reads past `packedSize` bytes (a short stream reads as zero bits) and
// never writes past `originalSize` bytes. A stream that cannot be valid (a table that is not
// a prefix code, a count larger than its set, a match reaching before the first byte) ends
// the decoding there; the bytes not produced are left as they were. `produced`, when given,
// gets the number of bytes produced from the start of `target` (a few bytes past them may
// have been written too). The state lives in the call, so several members may be decoded at
// once on different threads.
int ArjDecode(const void* packed, uint32_t packedSize, void* target, uint32_t originalSize,
              int32_t method, uint32_t* produced = nullptr);

// The most a member's packed data can produce by its method: a declared original size above
// it cannot be right, and is refused before any room is taken for it.
uint64_t ArjMostProduced(int32_t method, uint32_t packedSize);

// Where a member decoded a piece at a time takes its packed bytes and leaves what it produces.
class ArjStream {
public:
    virtual ~ArjStream() = default;
    // Up to n packed bytes into buf; 0 when none can be read.
    virtual std::size_t read(void* buf, std::size_t n) = 0;
    // The next n bytes of the member; false stops the decoding.
    virtual bool write(const void* data, std::size_t n) = 0;
};

// The same decoding with the packed data read from `io` (never more than packedSize bytes)
// and the output handed to it in order, through buffers of a few megabytes whatever the
// member's size. Returns the number of bytes produced: originalSize when the stream was
// decoded to its end, fewer when it was damaged, the packed data could not be read or a
// write was refused.
uint64_t ArjDecodeStream(ArjStream& io, uint32_t packedSize, uint32_t originalSize,
                         int32_t method);

} // namespace tq
