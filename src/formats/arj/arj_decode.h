// The ARJ decoder: methods 1 to 3 (LZ77 with static Huffman codes per block) and method 4
// (LZ77 with fixed variable-length codes).
#pragma once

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

} // namespace tq
