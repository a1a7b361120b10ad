// The limits every archive reader holds an unpacking to, so that a small received archive never
// costs gigabytes: the bytes one extraction may produce and how much tighter than its packed
// data a member may unpack. Both come from the settings file's "Zip" section (MaxUnpackMB,
// MaxRatio), the one place the operator sets them for the zip and the ARJ readers alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

struct UnpackLimits {
    uint64_t maxUnpack = uint64_t(4096) << 20; // bytes of one extraction
    uint64_t maxRatio = 1000;                  // unpacked / packed
};

// The limits the settings file sets (their defaults where it sets none).
UnpackLimits unpackLimits();

// Whether `size` bytes unpacked from `packed` pass the ratio. Members up to a megabyte may pack
// tighter than any ratio: it counts from a megabyte on.
bool unpacksTooTight(uint64_t size, uint64_t packed, uint64_t maxRatio);

// "Распаковка не начата: файл <name> объявлен размером <size> байт из <packed> ..." for a
// member whose declared size passes the ratio.
std::string ratioRefusal(std::string_view name, uint64_t size, uint64_t packed,
                         uint64_t maxRatio);

} // namespace tq
