// cUnArj: the object, unpacking of one member and the DOS date-time conversions.
#include "formats/arj/unarj.h"

#include "common/crc32.h"
#include "common/tcio.h"
#include "formats/arj/arj_block.h"
#include "formats/arj/arj_decode.h"
#include "formats/arj/arj_file.h"
#include "platform/clock.h"
#include "formats/unpack_limits.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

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

namespace {

// Unpacks a member into target without judging it: 0, -3 (unknown method), -4 (stored member
// larger than the target). `produced` gets the bytes written from the start of target.
int unpack(const char* packed, uint32_t packedSize, char* target, int32_t method,
           uint32_t originalSize, uint32_t& produced) {
    produced = 0;
    if (method == 0) {
        if (originalSize < packedSize)
            return -4;
        if (packedSize)
            std::memcpy(target, packed, packedSize);
        produced = packedSize;
        return 0;
    }
    if (method >= 1 && method <= 4) {
        ArjDecode(packed, packedSize, target, originalSize, method, &produced);
        return 0;
    }
    return -3;
}

// The answer of an unpack, with its message; the CRC-32 of the target is checked when the
// member was unpacked. Stored members are checked as well: a damaged stored member is as
// wrong as a damaged packed one, and callers use what they are given.
int judge(int rc, int32_t method, const char* target, uint32_t crc, uint32_t originalSize) {
    return judgeArjUnpack(rc, method, rc == 0 ? Crc32(target, originalSize) : 0, crc);
}

} // namespace

int judgeArjUnpack(int rc, int32_t method, uint32_t got, uint32_t crc) {
    if (rc == -4) {
        message("Архив ARJ не распакован",
                "Файл архива больше, чем указано в его заголовке: архив поврежден.||Подробности: "
                "Unstore - Выходной буфер слишком мал ",
                Icon::Error);
        return -4;
    }
    if (rc == -3) {
        message("Архив ARJ не распакован", "Неизвестный Метод распаковки " + std::to_string(method), Icon::Error);
        return -3;
    }
    if (got != crc) {
        message("Архив ARJ не распакован",
                "Ошибка CRC UnArj:|" + std::to_string(got) + "|" + std::to_string(crc),
                Icon::Error);
        return -1;
    }
    return 0;
}

int cUnArj::mUnARJ_BuffInMem(const char* packed, uint32_t packedSize, char* target,
                             int32_t method, uint32_t crc, uint32_t originalSize) {
    uint32_t produced = 0;
    const int rc = unpack(packed, packedSize, target, method, originalSize, produced);
    return judge(rc, method, target, crc, originalSize);
}

int cUnArj::mUnARJ_Member2Heap(std::string_view archive, const qArjList& m,
                               std::string& result) {
    result.clear();
    if (m.LDATAOFFSET > archive.size() || m.COMPRESSED_SIZE > archive.size() - m.LDATAOFFSET)
        return -2;
    const int rc = mUnARJ_Buff2Heap(archive.data() + m.LDATAOFFSET, m.COMPRESSED_SIZE, result,
                                    m.METHOD, m.LCRC, m.ORIGINAL_SIZE);
    if (rc != 0) {
        result.clear();
        return rc;
    }
    // The block carries a NUL after the data.
    if (result.size() > m.ORIGINAL_SIZE)
        result.resize(m.ORIGINAL_SIZE);
    return 0;
}

int cUnArj::mUnARJ_Buff2Heap(const char* packed, uint32_t packedSize, std::string& result,
                             int32_t method, uint32_t crc, uint32_t originalSize) {
    result.clear();
    if (originalSize > kMaxMemberSize) {
        message("Архив ARJ не распакован",
                "Размер файла в архиве слишком велик: " + std::to_string(originalSize),
                Icon::Error);
        return -5;
    }
    if (method >= 0 && method <= 4 && originalSize > ArjMostProduced(method, packedSize)) {
        message("Архив ARJ не распакован",
                "Архив ARJ повреждён: " + std::to_string(packedSize) +
                    " байт данных не дают файла в " + std::to_string(originalSize) + " байт",
                Icon::Error);
        return -1;
    }
    // The ratio every archive reader holds to: a few kilobytes never take hundreds of
    // megabytes of room.
    if (const UnpackLimits l = unpackLimits();
        method >= 1 && method <= 4 && unpacksTooTight(originalSize, packedSize, l.maxRatio)) {
        message("Распаковка архива ARJ", ratioRefusal("", originalSize, packedSize, l.maxRatio),
                Icon::Error);
        return -5;
    }
    // The block is written by the unpack and not cleared before: what the unpack does not
    // produce (a damaged member, an unknown method) is cleared after it.
    struct Unpack {
        const char* packed;
        uint32_t packedSize;
        int32_t method;
        int rc;
    } u{packed, packedSize, method, 0};
    fillBlock(
        result, originalSize,
        [](char* data, std::size_t size, void* context) noexcept -> std::size_t {
            auto& u = *static_cast<Unpack*>(context);
            uint32_t produced = 0;
            try {
                u.rc = unpack(u.packed, u.packedSize, data, u.method, static_cast<uint32_t>(size),
                              produced);
            } catch (...) { // the decoder's tables could not be had: nothing produced
                produced = 0;
            }
            return produced;
        },
        &u);
    return judge(u.rc, method, result.data(), crc, originalSize);
}

int cUnArj::mUnARJ_FileMember2Heap(std::string_view fileName, uint32_t dataOffset,
                                   std::string& result, int32_t method, uint32_t crc,
                                   uint32_t originalSize, uint32_t packedSize) {
    result.clear();
    mInit();
    // Only the member's packed data are read: the archive may be far larger than the member.
    // The offset and size come from a listing of this file, but the file may have changed
    // since: the member must still lie inside it.
    ArjFile file;
    std::string packed;
    if (!file.open(fileName) || dataOffset > file.size() || packedSize > file.size() - dataOffset)
        return -2;
    packed.resize(packedSize);
    if (!file.readAt(dataOffset, packed.data(), packedSize))
        return -2;
    return mUnARJ_Buff2Heap(packed.data(), packedSize, result, method, crc, originalSize);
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
