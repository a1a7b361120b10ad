/*
 * Reads the unpacking limits from the settings file, tests a member's sizes against the ratio and
 * words the refusal.
 */
#include "formats/unpack_limits.h"

#include "platform/fs.h"
#include "platform/ini.h"

namespace tq {

UnpackLimits unpackLimits() {
    const std::string ini = fs::settingsFile();
    auto setting = [&](const char* key, uint64_t def) {
        const std::string v = ini::getString(ini, "Zip", key);
        uint64_t n = 0;
        for (char c : v) {
            // Reading stops at the first non-digit, so "12x" gives 12. The bound keeps n below
            // about 10 * 2^40, which still fits 64 bits after the shift by 20 below.
            if (c < '0' || c > '9' || n > (uint64_t(1) << 40))
                break;
            n = n * 10 + uint64_t(c - '0');
        }
        // A missing, unreadable or zero setting gives the default.
        return n ? n : def;
    };
    UnpackLimits l;
    l.maxUnpack = setting("MaxUnpackMB", 4096) << 20;
    l.maxRatio = setting("MaxRatio", 1000);
    return l;
}

bool unpacksTooTight(uint64_t size, uint64_t packed, uint64_t maxRatio) {
    // With a ratio of 1000, 2097152 bytes from 2000 give 1048 and are too tight; from 2100 they
    // give 998 and pass. A packed size of 0 is divided as 1.
    return size > (uint64_t(1) << 20) && size / (packed ? packed : 1) >= maxRatio;
}

std::string ratioRefusal(std::string_view name, uint64_t size, uint64_t packed,
                         uint64_t maxRatio) {
    return "Распаковка не начата: файл " + std::string(name) + " объявлен размером " +
           std::to_string(size) + " байт из " + std::to_string(packed) +
           " байт сжатых данных, сжат больше чем в " + std::to_string(maxRatio) +
           " раз (настройка Zip, MaxRatio)";
}

} // namespace tq
