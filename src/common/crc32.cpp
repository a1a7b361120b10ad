#include "common/crc32.h"

#include <zlib.h>

namespace tq {

// zlib's CRC-32: the same polynomial and register, and about twice as fast as a table of
// eight slices on whole archives and members.
uint32_t Crc32(const void* data, uint32_t length) { return Crc32Update(0, data, length); }

uint32_t Crc32Update(uint32_t crc, const void* data, uint32_t length) {
    if (!data || !length)
        return crc;
    return static_cast<uint32_t>(::crc32_z(crc, static_cast<const Bytef*>(data), length));
}

uint32_t Crc32NoFinalXor(const void* data, uint32_t length) {
    return Crc32(data, length) ^ 0xFFFFFFFFu;
}

} // namespace tq
