// The DBF layout shared by the reader, the writer and the browser. Internal to formats.
#pragma once

#include "platform/bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq::dbf {

inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kDescriptorSize = 32;
// A value handed to a queue field is at most this long (memo texts excepted).
inline constexpr std::size_t kMaxValue = 255;
// A memo text is cut here, whatever its block claims.
inline constexpr std::size_t kMaxMemo = 65535;

// The header fields every reader of ours looks at.
struct Header {
    uint8_t type = 0;
    uint8_t year = 0, month = 0, day = 0;
    uint32_t numRecords = 0;
    int32_t headerLength = 0; // signed 16-bit in the file
    int32_t recordLength = 0; // signed 16-bit in the file
};

inline Header parseHeader(const unsigned char* h) {
    Header r;
    r.type = h[0];
    r.year = h[1];
    r.month = h[2];
    r.day = h[3];
    r.numRecords = loadLe32(h + 4);
    r.headerLength = int16_t(loadLe16(h + 8));
    r.recordLength = int16_t(loadLe16(h + 10));
    return r;
}

// Descriptor slots the header length leaves room for: every whole 32 bytes after the first
// 32. The 0x0D terminator ends them where it stands; a header written without it still has
// room for its last descriptor, which is read (and the header reported as malformed).
inline int slotCount(const Header& h) {
    return h.headerLength < 33 ? 0 : (h.headerLength - 32) / 32;
}

// How many whole records the bytes after the header hold.
inline uint64_t recordsPresent(const Header& h, uint64_t fileSize) {
    if (h.recordLength <= 0 || h.headerLength <= 0 || fileSize < uint64_t(h.headerLength))
        return 0;
    return (fileSize - uint64_t(h.headerLength)) / uint64_t(h.recordLength);
}

// The name of a descriptor: up to the first zero byte, trailing blanks removed.
inline std::string fieldName(const unsigned char* d) {
    std::size_t n = 0;
    while (n < 11 && d[n] != 0)
        ++n;
    while (n > 0 && d[n - 1] == ' ')
        --n;
    return std::string(reinterpret_cast<const char*>(d), n);
}

bool acceptedVersion(uint8_t type);

// yyyymmdd -> day number; 0 for blank or malformed text.
int32_t dateFromText(std::string_view s);

} // namespace tq::dbf
