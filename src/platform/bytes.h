// Byte order of the file formats we read and write (ARJ, DBF, BIFF, compound files, record
// descriptors): the one set of loads and stores of 16-, 32- and 64-bit values from and to
// bytes, whatever the byte order of the machine. Pointers point at the first byte; the caller
// has checked that the bytes are there, or uses the bounded forms.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tq {

namespace bytes_detail {
inline const unsigned char* in(const void* p) {
    return static_cast<const unsigned char*>(p);
}
inline unsigned char* out(void* p) {
    return static_cast<unsigned char*>(p);
}
} // namespace bytes_detail

// ---- Little-endian -----------------------------------------------------------------------------

inline uint16_t loadLe16(const void* p) {
    const unsigned char* b = bytes_detail::in(p);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}
inline uint32_t loadLe32(const void* p) {
    const unsigned char* b = bytes_detail::in(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
inline uint64_t loadLe64(const void* p) {
    const unsigned char* b = bytes_detail::in(p);
    return uint64_t(loadLe32(b)) | uint64_t(loadLe32(b + 4)) << 32;
}
// An IEEE double as the formats store it (BIFF numbers).
inline double loadLeDouble(const void* p) {
    return std::bit_cast<double>(loadLe64(p));
}

inline void storeLe16(void* p, uint16_t v) {
    unsigned char* b = bytes_detail::out(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
}
inline void storeLe32(void* p, uint32_t v) {
    unsigned char* b = bytes_detail::out(p);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline void storeLe64(void* p, uint64_t v) {
    unsigned char* b = bytes_detail::out(p);
    storeLe32(b, static_cast<uint32_t>(v));
    storeLe32(b + 4, static_cast<uint32_t>(v >> 32));
}
inline void storeLeDouble(void* p, double d) {
    storeLe64(p, std::bit_cast<uint64_t>(d));
}

// Appended to the end of a growing buffer (a vector of bytes or a string).
template <class Buffer> void appendLe16(Buffer& b, uint16_t v) {
    using C = typename Buffer::value_type;
    b.push_back(static_cast<C>(v & 0xFF));
    b.push_back(static_cast<C>(v >> 8));
}
template <class Buffer> void appendLe32(Buffer& b, uint32_t v) {
    appendLe16(b, static_cast<uint16_t>(v));
    appendLe16(b, static_cast<uint16_t>(v >> 16));
}
template <class Buffer> void appendLe64(Buffer& b, uint64_t v) {
    appendLe32(b, static_cast<uint32_t>(v));
    appendLe32(b, static_cast<uint32_t>(v >> 32));
}

// Bounded: false (and `v` untouched) when the value does not lie wholly inside `s` at `at`.
inline bool loadLe16(std::span<const uint8_t> s, std::size_t at, uint16_t& v) {
    if (at > s.size() || s.size() - at < 2)
        return false;
    v = loadLe16(s.data() + at);
    return true;
}
inline bool loadLe32(std::span<const uint8_t> s, std::size_t at, uint32_t& v) {
    if (at > s.size() || s.size() - at < 4)
        return false;
    v = loadLe32(s.data() + at);
    return true;
}

// ---- Big-endian (FoxPro memo headers) ----------------------------------------------------------

inline uint16_t loadBe16(const void* p) {
    const unsigned char* b = bytes_detail::in(p);
    return static_cast<uint16_t>(b[0] << 8 | b[1]);
}
inline uint32_t loadBe32(const void* p) {
    const unsigned char* b = bytes_detail::in(p);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}
inline void storeBe32(void* p, uint32_t v) {
    unsigned char* b = bytes_detail::out(p);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

} // namespace tq
