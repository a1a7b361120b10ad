#include "common/crc32.h"

#include <array>
#include <mutex>

namespace tq {

namespace {

constexpr uint32_t kPoly = 0xEDB88320u;

constexpr std::array<uint32_t, 256> makeTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i;
        for (int k = 0; k < 8; ++k)
            r = (r >> 1) ^ ((r & 1) ? kPoly : 0);
        t[i] = r;
    }
    return t;
}

constexpr std::array<uint32_t, 256> kTable = makeTable();
static_assert(kTable[1] == 0x77073096u && kTable[255] == 0x2D02EF8Du);

// The checksum's own table, built on first use with eight register shifts in all: entry
// i + step is entry i XOR the shifted register, for each power-of-two step.
std::array<uint32_t, 256> gLazyTable{};
std::once_flag gLazyOnce;

void buildLazyTable() {
    uint32_t a = kPoly;
    gLazyTable[128] = a;
    for (int step = 64; step >= 1; step /= 2) {
        a = (a >> 1) ^ ((a & 1) ? kPoly : 0);
        for (int i = 0; i < 256; i += 2 * step)
            gLazyTable[i + step] = a ^ gLazyTable[i];
    }
}

uint32_t run(const std::array<uint32_t, 256>& t, const void* data, uint32_t length) {
    uint32_t r = 0xFFFFFFFFu;
    auto p = static_cast<const unsigned char*>(data);
    for (uint32_t i = 0; i < length; ++i)
        r = (r >> 8) ^ t[(r ^ p[i]) & 0xFF];
    return r;
}

} // namespace

uint32_t Crc32(const void* data, uint32_t length) {
    if (!data)
        length = 0;
    return run(kTable, data, length) ^ 0xFFFFFFFFu;
}

uint32_t Crc32NoFinalXor(const void* data, uint32_t length) {
    std::call_once(gLazyOnce, buildLazyTable);
    if (!data)
        length = 0;
    return run(gLazyTable, data, length);
}

} // namespace tq
