// CRC-32 of a memory block (the one of zip, gzip and ARJ: reflected polynomial 0xEDB88320).
//
// The two functions differ only in the final inversion. Stored control sums were made with
// one or the other, so they must never be exchanged.
#pragma once

#include <cstdint>

namespace tq {

// The standard CRC-32 (ISO 3309 / ITU-T V.42).
uint32_t Crc32(const void* data, uint32_t length);
// The standard CRC-32 carried over pieces: start from 0, pass each piece with the result so
// far; the last result is Crc32 of all the pieces in a row.
uint32_t Crc32Update(uint32_t crc, const void* data, uint32_t length);
// The same register, returned without the final inversion: the whole-file checksum and the
// control sums of files and receipt texts.
uint32_t Crc32NoFinalXor(const void* data, uint32_t length);

} // namespace tq
