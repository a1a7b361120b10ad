// cUnArj: listing an archive held in memory or read from its file.
#include "formats/arj/unarj.h"

#include "formats/arj/arj_file.h"
#include "formats/arj/arj_source.h"

#include "common/crc32.h"
#include "common/tcio.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tq {

namespace {

constexpr uint16_t kHeaderId = 60000;

// One header as far as it could be read inside the buffer.
struct ListHeader {
    uint32_t start = 0;    // offset of the header id
    uint16_t bhs = 0;      // basic header size
    std::string name, comment;
    uint32_t crcAt = 0;    // offset of the stored header CRC
    uint32_t storedCrc = 0;
    uint32_t computedCrc = 0;
    uint16_t extSize = 0;
    uint32_t next = 0;     // offset behind the extended header size
};

void showDamaged(uint32_t offset,
                 const char* text = "Архив ARJ повреждён: заголовок выходит за конец данных") {
    message("Архив ARJ не прочитан",
            std::string(text) + " (смещение " + std::to_string(offset) + ")", Icon::Error);
}

// Reads the header at `at` (id already checked, basic header size not 0). The name and the
// comment must end inside the basic header and the header's CRC and extended header size
// inside the buffer; `minFixed` is the number of fixed bytes the caller reads after the
// size field. False when the header runs past the end of the data.
bool readHeader(const unsigned char* b, uint32_t len, uint32_t at, uint32_t minFixed,
                ListHeader& h) {
    h.start = at;
    h.bhs = loadLe16(b + at + 2);
    uint64_t bhStart = uint64_t(at) + 4;
    uint64_t bhEnd = bhStart + h.bhs;
    if (h.bhs < minFixed || bhEnd > len)
        return false;
    uint64_t pos = bhStart + b[bhStart]; // the first header size puts the name there
    if (pos >= bhEnd)
        return false;
    auto readText = [&](std::string& out) {
        const void* nul = std::memchr(b + pos, 0, static_cast<std::size_t>(bhEnd - pos));
        if (!nul)
            return false;
        auto n = static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - (b + pos));
        out.assign(reinterpret_cast<const char*>(b + pos), n);
        pos += n + 1;
        return true;
    };
    if (!readText(h.name) || pos > bhEnd || !readText(h.comment))
        return false;
    if (pos + 6 > len)
        return false;
    h.crcAt = static_cast<uint32_t>(pos);
    h.computedCrc = Crc32(b + bhStart, h.bhs);
    h.storedCrc = loadLe32(b + pos);
    h.extSize = loadLe16(b + pos + 4);
    h.next = static_cast<uint32_t>(pos + 6);
    return true;
}

// Names and comments in the program's code page. DOS and Windows archivers store them in the
// OEM page; archivers on UNIX-like hosts (2 UNIX, 8 NeXT) store them as the system has them,
// which in practice is UTF-8 where the bytes are valid UTF-8.
std::string ansiText(const std::string& stored, std::size_t capacity, uint8_t hostOs) {
    if ((hostOs == 2 || hostOs == 8) && isValidUtf8(stored))
        return utf8ToCp1251(stored).substr(0, capacity - 1);
    return cp866ToCp1251(std::string_view(stored).substr(0, capacity - 1));
}

// Archivers on UNIX-like hosts (2 UNIX, 8 NeXT) store the time stamp as seconds since 1970
// rather than in the DOS layout; read as DOS it gives dates such as 02.09.2033.
void stampToDate(const unsigned char* hdr, int32_t& date, int32_t& time) {
    const uint8_t hostOs = hdr[7];
    const uint32_t stamp = loadLe32(hdr + 12);
    if (hostOs == 2 || hostOs == 8) {
        DateTime dt = localFromEpoch(static_cast<std::time_t>(stamp));
        date = dt.date;
        time = dt.time;
        return;
    }
    cUnArj::mDosTime2Date(stamp, date, time);
}

// The file headers from `pos` on that the listing will read, counted by a walk over the
// header chain that stops where the listing stops at damage. The list is sized once: grown
// entry by entry, an archive of thousands of members would move its list to fresh memory
// again and again, and touching fresh memory costs more than reading the headers.
std::size_t countMembers(const unsigned char* b, uint32_t len, uint32_t pos) {
    std::size_t n = 0;
    ListHeader h;
    while (len >= 2 && pos < len - 2 && pos + 4 <= len && loadLe16(b + pos) == kHeaderId &&
           loadLe16(b + pos + 2) != 0 && readHeader(b, len, pos, 24, h) &&
           h.computedCrc == h.storedCrc && h.extSize == 0) {
        const uint32_t packed = loadLe32(b + pos + 16);
        if (packed > len - h.next)
            break;
        ++n;
        pos = h.next + packed;
    }
    return n;
}

// Reads the header at `pos` (id already checked, basic header size not 0) from the source:
// its fixed part, name, comment, CRC and extended header size must be there. `f` gets the
// header's first byte (valid until the source is read again); the offsets of `h` count from
// the start of the archive.
bool headerAt(ArjSource& src, uint32_t pos, uint32_t minFixed, ListHeader& h,
              const unsigned char*& f) {
    uint32_t got = 0;
    f = src.bytes(pos, 4, got);
    if (!f || got < 4)
        return false;
    f = src.bytes(pos, 4u + loadLe16(f + 2) + 6u, got);
    if (!f || !readHeader(f, got, 0, minFixed, h))
        return false;
    h.start = pos;
    h.crcAt += pos;
    h.next += pos;
    return true;
}

} // namespace

int walkArj(ArjSource& src, Queue<qArjList>& list, bool checkStored) {
    uint64_t sumPacked = 0, sumOriginal = 0;
    std::size_t archivePos = 0;
    const int result = walkArj(
        src,
        [&](const qArjList& r) {
            if (r.LEVEL == 1) {
                archivePos = list.add(r);
                return;
            }
            sumPacked += r.COMPRESSED_SIZE;
            sumOriginal += r.ORIGINAL_SIZE;
            list.add(r);
        },
        checkStored);
    if (qArjList* a = list.get(archivePos)) {
        a->COMPRESSED_SIZE = static_cast<uint32_t>(sumPacked);
        a->ORIGINAL_SIZE = static_cast<uint32_t>(sumOriginal);
        a->RATIO = sumOriginal ? double(sumPacked) / double(sumOriginal) : 0.0;
    }
    return result;
}

int walkArj(ArjSource& src, const std::function<void(const qArjList&)>& each, bool checkStored) {
    const uint64_t size = src.size();
    const uint32_t len = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);

    uint32_t got = 0;
    const unsigned char* b = src.bytes(0, 4, got);
    if (!b || got < 4 || loadLe16(b) != kHeaderId) {
        unsigned id = b && got >= 2 ? loadLe16(b) : 0;
        message("Архив ARJ не прочитан",
                "Файл не архив ARJ: он начинается не с метки заголовка ARJ.||Подробности: "
                "Неверный HEADER_ID ARJ = " +
                    std::to_string(id) + "||Должен быть 60000",
                Icon::Error);
        return -2;
    }
    ListHeader h;
    // The main header's fixed part is read up to its date-time (bytes 4-15).
    if (loadLe16(b + 2) == 0 || !headerAt(src, 0, 12, h, b)) {
        showDamaged(0);
        return -2;
    }
    {
        qArjList r;
        r.SZFN = ansiText(h.name, r.SZFN.capacity, b[7]);
        r.SZDESC = ansiText(h.comment, r.SZDESC.capacity, b[7]);
        r.LEVEL = 1;
        r.FILE_TYPE = b[10];
        stampToDate(b, r.DDATE, r.TTIME);
        if (!r.SZFN.empty())
            each(r);
    }
    // A header that fails its CRC cannot be trusted for anything it says: names, sizes,
    // offsets. The archive is refused rather than read on a guess.
    if (h.computedCrc != h.storedCrc) {
        message("Архив ARJ не прочитан",
                "Архив ARJ поврежден: контрольная сумма его заголовка не сходится.||Подробности: "
                "Ошибка CRC ARF header:|" +
                    std::to_string(h.computedCrc) + "|" + std::to_string(h.storedCrc) +
                    "|смещение " + std::to_string(h.bhs),
                Icon::Error);
        return -2;
    }
    if (h.extSize != 0) {
        message("Чтение архива ARJ",
                "Заголовок архива ARJ поврежден: архив не прочитан.||Подробности: 1st extended "
                "header size != 0|" +
                    std::to_string(h.extSize),
                Icon::Error);
        return -2;
    }

    // Damage inside the archive (a header or data running past the end, a wrong header id,
    // a header failing its CRC, an extended header) fails the listing: the members behind it
    // are lost, and half an archive must never pass for the whole. The members listed so far
    // stay in the list for the operator to see.
    int result = 0;
    bool ended = false;
    uint32_t pos = h.next;
    while (len >= 2 && pos < len - 2) {
        const unsigned char* f = pos + 4 <= len ? src.bytes(pos, 4, got) : nullptr;
        if (!f || got < 4) {
            showDamaged(pos);
            result = -2;
            break;
        }
        uint16_t id = loadLe16(f);
        if (id != kHeaderId) {
            message("Архив ARJ не прочитан",
                    "Архив ARJ поврежден: на смещении " + std::to_string(pos) +
                        " нет метки заголовка ARJ.||Подробности: Неверный HEADER_ID ARJ = " +
                        std::to_string(id) + ".||Должен быть 60000",
                    Icon::Error);
            result = -2;
            break;
        }
        if (loadLe16(f + 2) == 0) {
            ended = true; // end of the archive
            break;
        }
        // A file header's fixed part is read up to its CRC (bytes 4-27).
        if (!headerAt(src, pos, 24, h, f)) {
            showDamaged(pos);
            result = -2;
            break;
        }
        qArjList r;
        r.SZFN = ansiText(h.name, r.SZFN.capacity, f[7]);
        r.SZDESC = ansiText(h.comment, r.SZDESC.capacity, f[7]);
        r.LEVEL = 2;
        r.METHOD = f[9];
        r.FILE_TYPE = f[10];
        r.COMPRESSED_SIZE = loadLe32(f + 16);
        r.ORIGINAL_SIZE = loadLe32(f + 20);
        r.LCRC = loadLe32(f + 24);
        r.RATIO = r.ORIGINAL_SIZE ? double(r.COMPRESSED_SIZE) / double(r.ORIGINAL_SIZE) : 0.0;
        stampToDate(f, r.DDATE, r.TTIME);
        if (h.computedCrc != h.storedCrc) {
            message("Архив ARJ не прочитан",
                    "Архив ARJ поврежден: контрольная сумма заголовка файла " + r.SZFN.str() +
                        " не сходится.||Подробности: Ошибка CRC file header:|" +
                        std::to_string(h.computedCrc) + "|" + std::to_string(h.storedCrc) +
                        "|смещение " + std::to_string(h.bhs),
                    Icon::Error);
            result = -2;
            break;
        }
        if (h.extSize != 0) {
            message("Чтение архива ARJ",
                    "Заголовок файла в архиве ARJ поврежден: архив не прочитан.||Подробности: " +
                        std::to_string(h.next) + "|1st extended header size != 0|" +
                        std::to_string(h.extSize),
                    Icon::Error);
            result = -2;
            break;
        }
        pos = h.next;
        // The member's data must be wholly there: every later unpack takes the listed
        // offset and size as they stand.
        if (r.COMPRESSED_SIZE > len - pos) {
            message("Архив ARJ не прочитан",
                    "Архив ARJ повреждён: данные файла " + r.SZFN.str() +
                        " выходят за конец архива (смещение " + std::to_string(pos) + ")",
                    Icon::Error);
            result = -2;
            break;
        }
        r.LSTYLE10 = 1;
        r.LDATAOFFSET = pos;
        if (checkStored && r.METHOD == 0) {
            uint32_t crc = 0;
            if (!src.crc(pos, r.COMPRESSED_SIZE, crc)) {
                showDamaged(pos, "Архив ARJ не прочитан до конца");
                result = -2;
                break;
            }
            if (crc != r.LCRC) {
                r.LSTYLE10 = 2;
                message("Архив ARJ поврежден",
                        "Файл " + r.SZFN.str() +
                            " в архиве ARJ поврежден: его контрольная сумма не сходится.||Подробности: "
                            "Ошибка CRC original:|" +
                            std::to_string(crc) + "|" + std::to_string(r.LCRC) + "|смещение " +
                            std::to_string(h.bhs),
                        Icon::Warning);
            }
        }
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", r.LCRC);
        r.SZCRC = hex;
        if (!r.SZFN.empty())
            each(r);
        pos += r.COMPRESSED_SIZE;
    }

    // Without its end marker the archive may have been cut between two members.
    if (result == 0 && !ended) {
        showDamaged(pos, "Архив ARJ повреждён: нет заголовка конца архива");
        result = -2;
    }
    return result;
}

namespace {

// An archive held in memory.
class BufferSource final : public ArjSource {
public:
    BufferSource(const unsigned char* b, uint32_t len) : b_(b), len_(b ? len : 0) {}
    uint64_t size() const override { return len_; }
    const unsigned char* bytes(uint64_t pos, uint32_t want, uint32_t& got) override {
        got = pos < len_ ? static_cast<uint32_t>(std::min<uint64_t>(want, len_ - pos)) : 0;
        return b_ ? b_ + pos : nullptr;
    }
    bool crc(uint64_t pos, uint32_t n, uint32_t& out) override {
        out = Crc32(b_ + pos, n);
        return true;
    }

private:
    const unsigned char* b_;
    uint32_t len_;
};

} // namespace

int cUnArj::mARJ_ListBuff(const void* buf, uint32_t len, Queue<qArjList>& list) {
    const auto* b = static_cast<const unsigned char*>(buf);
    // The main header's end, for the count of the members that follow it.
    ListHeader h;
    if (b && len >= 4 && loadLe16(b) == kHeaderId && loadLe16(b + 2) != 0 &&
        readHeader(b, len, 0, 12, h))
        list.items().reserve(list.records() + countMembers(b, len, h.next));
    BufferSource src(b, len);
    return walkArj(src, list, true);
}

int walkArjBuff(const void* buf, uint32_t len, const std::function<void(const qArjList&)>& each,
                bool checkStored) {
    BufferSource src(static_cast<const unsigned char*>(buf), len);
    return walkArj(src, each, checkStored);
}

int cUnArj::mARJ_ListFile(std::string_view fileName, Queue<qArjList>& list) {
    list.free();
    mInit();
    // Headers are read from the file and the data between them skipped (stored members are
    // read a buffer at a time for their CRC): an archive of any size costs a few megabytes.
    ArjFile file;
    if (!file.open(fileName))
        return -2;
    return file.list(list, true);
}

} // namespace tq
