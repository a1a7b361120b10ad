#include "common/crc32.h"

#include "platform/bytes.h"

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

// Eight bytes a step ("slicing by 8"): table k gives the register change of a byte followed
// by k zero bytes. Whole archives and unpacked members are checked, tens of megabytes at a
// time, and a byte at a time the check costs as much as the decoding.
using SliceTables = std::array<std::array<uint32_t, 256>, 8>;
constexpr SliceTables makeSlices() {
    SliceTables t{};
    t[0] = makeTable();
    for (int k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}
constexpr SliceTables kSlices = makeSlices();

uint32_t runSliced(const void* data, uint32_t length, uint32_t r = 0xFFFFFFFFu) {
    auto p = static_cast<const unsigned char*>(data);
    const auto& t = kSlices;
    for (; length >= 8; length -= 8, p += 8) {
        uint32_t lo = loadLe32(p) ^ r;
        uint32_t hi = loadLe32(p + 4);
        r = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    while (length--)
        r = (r >> 8) ^ t[0][(r ^ *p++) & 0xFF];
    return r;
}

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
    return runSliced(data, length) ^ 0xFFFFFFFFu;
}

uint32_t Crc32Update(uint32_t crc, const void* data, uint32_t length) {
    if (!data)
        length = 0;
    return runSliced(data, length, crc ^ 0xFFFFFFFFu) ^ 0xFFFFFFFFu;
}

uint32_t Crc32NoFinalXor(const void* data, uint32_t length) {
    std::call_once(gLazyOnce, buildLazyTable);
    if (!data)
        length = 0;
    return run(gLazyTable, data, length);
}

} // namespace tq
