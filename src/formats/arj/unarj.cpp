// cUnArj: the object, unpacking of one member and the DOS date-time conversions.
#include "formats/arj/unarj.h"

#include "common/crc32.h"
#include "common/tcio.h"
#include "formats/arj/arj_decode.h"
#include "platform/clock.h"
#include "platform/ui_port.h"

#include <cstring>
#include <sys/mman.h>

namespace tq {

namespace {

// A zero-filled block of `size` bytes. Members run to tens of megabytes; faulting such a
// block in 4 KB pages costs more than decoding into it, so a large block asks the kernel for
// huge pages before it is first touched.
void zeroedBlock(std::string& block, std::size_t size) {
    block.clear();
    block.shrink_to_fit();
    constexpr std::size_t kHuge = 2u << 20;
    if (size >= 4 * kHuge) {
        block.reserve(size);
        auto start = reinterpret_cast<uintptr_t>(block.data());
        uintptr_t from = (start + kHuge - 1) & ~(kHuge - 1);
        uintptr_t to = (start + size) & ~(kHuge - 1);
        if (to > from)
            ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
    block.assign(size, '\0');
}

// The most a member's packed data can produce, by method: the declared original size is held
// against it before a block of that size is obtained. Stored data produce themselves. A
// block of methods 1 to 3 costs at least 54 bits (its code count and three tables given as
// constants) and produces at most 65,536 codes of 256 bytes. A code of method 4 costs at
// least 9 bits and produces at most 256 bytes (a literal costs 9 bits for 1 byte).
uint64_t mostProduced(int32_t method, uint32_t packedSize) {
    const uint64_t bits = uint64_t(packedSize) * 8;
    if (method == 0)
        return packedSize;
    if (method == 4)
        return bits / 9 * 256;
    return bits / 54 * (uint64_t(65536) * 256);
}

} // namespace

cUnArj::cUnArj() = default;

cUnArj::~cUnArj() { mKill(); }

int cUnArj::mInit() {
    if (!PCIO) {
        PCIO = new tcIO;
        ownsIO_ = true;
        PCIO->mInit();
    }
    return 0;
}

int cUnArj::mKill() {
    if (PCIO && ownsIO_) {
        PCIO->mKill();
        delete PCIO;
    }
    PCIO = nullptr;
    ownsIO_ = false;
    return 0;
}

int cUnArj::mUnARJ_BuffInMem(const char* packed, uint32_t packedSize, char* target,
                             int32_t method, uint32_t crc, uint32_t originalSize) {
    if (method == 0) {
        if (originalSize < packedSize) {
            message("", "Unstore - Выходной буфер слишком мал ", Icon::Error);
            return -4;
        }
        if (packedSize)
            std::memcpy(target, packed, packedSize);
    } else if (method >= 1 && method <= 4) {
        ArjDecode(packed, packedSize, target, originalSize, method);
    } else {
        message("", "Неизвестный Метод распаковки " + std::to_string(method), Icon::Error);
        return -3;
    }
    // Stored members are checked as well: a damaged stored member is as wrong as a damaged
    // packed one, and callers use what they are given.
    uint32_t got = Crc32(target, originalSize);
    if (got != crc) {
        message("mUnARJ_BuffInMem",
                "Ошибка CRC UnArj:|" + std::to_string(got) + "|" + std::to_string(crc),
                Icon::Error);
        return -1;
    }
    return 0;
}

int cUnArj::mUnARJ_Buff2Heap(const char* packed, uint32_t packedSize, std::string& result,
                             int32_t method, uint32_t crc, uint32_t originalSize) {
    result.clear();
    if (originalSize > kMaxMemberSize) {
        message("mUnARJ_Buff2Heap",
                "Размер файла в архиве слишком велик: " + std::to_string(originalSize),
                Icon::Error);
        return -5;
    }
    if (method >= 0 && method <= 4 && originalSize > mostProduced(method, packedSize)) {
        message("mUnARJ_Buff2Heap",
                "Архив ARJ повреждён: " + std::to_string(packedSize) +
                    " байт данных не дают файла в " + std::to_string(originalSize) + " байт",
                Icon::Error);
        return -1;
    }
    zeroedBlock(result, originalSize);
    return mUnARJ_BuffInMem(packed, packedSize, result.data(), method, crc, originalSize);
}

int cUnArj::mUnARJ_FileMember2Heap(std::string_view fileName, uint32_t dataOffset,
                                   std::string& result, int32_t method, uint32_t crc,
                                   uint32_t originalSize, uint32_t packedSize) {
    result.clear();
    mInit();
    std::size_t size = 0;
    char* file = PCIO->ReadFile(fileName, size);
    if (!file)
        return -2;
    int rc = -2;
    // The offset and size come from a listing of this file, but the file may have changed
    // since: the member must still lie inside it.
    if (dataOffset <= size && packedSize <= size - dataOffset)
        rc = mUnARJ_Buff2Heap(file + dataOffset, packedSize, result, method, crc, originalSize);
    PCIO->mHeapFree(file);
    return rc;
}

int cUnArj::mDosTime2Date(uint32_t dosTime, int32_t& date, int32_t& time) {
    int year = static_cast<int>(dosTime >> 25) + 1980;
    int month = static_cast<int>((dosTime >> 21) & 0x0f);
    int day = static_cast<int>((dosTime >> 16) & 0x1f);
    int hours = static_cast<int>((dosTime >> 11) & 0x1f);
    int minutes = static_cast<int>((dosTime >> 5) & 0x3f);
    int seconds = static_cast<int>(dosTime & 0x1f) * 2;
    date = dateFromYmd(year, month, day);
    time = clockFromHms(hours, minutes, seconds);
    return 0;
}

int cUnArj::mDate2DosTime(int32_t date, int32_t time, uint32_t& dosTime) {
    Ymd d = ymdFromDate(date);
    Hms t = hmsFromClock(time);
    // The DOS format counts years from 1980 in seven bits; a date outside that range (or no
    // date) is written as the nearest it can hold.
    int year = d.year < 1980 ? 1980 : d.year > 2107 ? 2107 : d.year;
    uint32_t month = d.year ? static_cast<uint32_t>(d.month) : 1;
    uint32_t day = d.year ? static_cast<uint32_t>(d.day) : 1;
    dosTime = (static_cast<uint32_t>(year - 1980) << 25) | (month << 21) | (day << 16) |
              (static_cast<uint32_t>(t.hour) << 11) | (static_cast<uint32_t>(t.minute) << 5) |
              static_cast<uint32_t>(t.second / 2);
    return 0;
}

cUnArj::DateTimeNow cUnArj::currentDateTime() {
    DateTime now = localNow();
    return {now.date, now.time};
}

} // namespace tq
