// cUnArj: stored archives built in memory.
#include "formats/arj/unarj.h"

#include "common/crc32.h"
#include "common/tcio.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

namespace {

constexpr uint16_t kWriteHeaderId = 60000;
constexpr uint8_t kFirstHeaderSize = 34;
// Bytes of a header besides its name: 38 fixed, the name NUL, the comment NUL, the CRC,
// the extended header size.
constexpr uint32_t kHeaderOverhead = 38 + 1 + 1 + 4 + 2;

void put16(std::string& s, std::size_t at, uint32_t v) {
    storeLe16(s.data() + at, static_cast<uint16_t>(v));
}
void put32(std::string& s, std::size_t at, uint32_t v) {
    storeLe32(s.data() + at, v);
}

// Writes one header at `at`: the 38 fixed bytes (the caller fills its own fields after),
// the name in the OEM code page, an empty comment, the header CRC and an empty extended
// header. Returns the offset behind it.
std::size_t writeHeader(std::string& out, std::size_t at, const std::string& ansiName,
                        uint8_t typeByte9, uint8_t fileType, uint8_t byte11, uint32_t dos,
                        uint32_t v16, uint32_t v20, uint32_t v24, uint16_t accessMode) {
    std::string oem = cp1251ToCp866(ansiName);
    uint32_t bhs = kFirstHeaderSize + static_cast<uint32_t>(ansiName.size()) + 1 + 0 + 1;
    put16(out, at, kWriteHeaderId);
    put16(out, at + 2, bhs);
    out[at + 4] = static_cast<char>(kFirstHeaderSize);
    out[at + 5] = static_cast<char>(101); // archiver version
    out[at + 6] = 1;                      // minimum version to extract
    out[at + 7] = 11;                     // host: Win32
    out[at + 8] = 0x10;                   // path separators translated
    out[at + 9] = static_cast<char>(typeByte9);
    out[at + 10] = static_cast<char>(fileType);
    out[at + 11] = static_cast<char>(byte11);
    put32(out, at + 12, dos);
    put32(out, at + 16, v16);
    put32(out, at + 20, v20);
    put32(out, at + 24, v24);
    put16(out, at + 28, 0);
    put16(out, at + 30, accessMode);
    put16(out, at + 32, 0);
    put32(out, at + 34, 0);
    std::memcpy(&out[at + 38], oem.data(), oem.size());
    std::size_t p = at + 38 + oem.size();
    out[p++] = 0; // name NUL
    out[p++] = 0; // empty comment
    put32(out, p, Crc32(out.data() + at + 4, bhs));
    p += 4;
    put16(out, p, 0);
    return p + 2;
}

} // namespace

int cUnArj::mARJ_WriteMembers(std::string_view archiveName,
                              const std::vector<ArjMemberIn>& members, std::string& archive,
                              uint32_t& length) {
    mInit();
    DateTimeNow now = currentDateTime();
    uint32_t created = 0;
    mDate2DosTime(now.date, now.time, created);

    // Names are written as 255-byte texts hold them: at most 254 characters.
    auto cut = [](std::string_view s) { return std::string(s.substr(0, 254)); };
    std::string arcName = cut(archiveName);
    uint64_t total = arcName.size() + kHeaderOverhead;
    for (const ArjMemberIn& m : members) {
        if (m.size < 0 || (m.size > 0 && !m.data))
            return -1;
        total += cut(m.name).size() + uint64_t(m.size) + kHeaderOverhead;
    }
    if (members.empty())
        return 0;
    total += 4; // end marker
    if (total >= 0xFFFFFFFFull)
        return -1;

    std::string out(static_cast<std::size_t>(total), '\0');
    std::size_t p = writeHeader(out, 0, arcName, 0, 2, 0xF4, created, created, 0, 0, 0);
    for (const ArjMemberIn& m : members) {
        uint32_t dos = 0;
        mDate2DosTime(m.date, m.time, dos);
        auto size = static_cast<uint32_t>(m.size);
        p = writeHeader(out, p, cut(m.name), 0, 0, 0, dos, size, size, Crc32(m.data, size),
                        0x20);
        if (size)
            std::memcpy(&out[p], m.data, size);
        p += size;
    }
    put16(out, p, kWriteHeaderId);
    put16(out, p + 2, 0);
    p += 4;
    out.resize(p);
    archive = std::move(out);
    length = static_cast<uint32_t>(p);
    return 0;
}

int cUnArj::mARJ_BuffInMemDT(std::string_view archiveName, std::string& archive, int32_t time,
                             int32_t date, int32_t size, const char* data,
                             std::string_view memberName, uint32_t& length) {
    // The member's name is held in a 128-byte text, as the one-member queue keeps it.
    std::vector<ArjMemberIn> in{{memberName.substr(0, 127), data, size, date, time}};
    return mARJ_WriteMembers(archiveName, in, archive, length);
}

int cUnArj::mARJ_BuffInMem(std::string_view archiveName, std::string& archive, int32_t size,
                           const char* data, std::string_view memberName, uint32_t& length) {
    DateTimeNow now = currentDateTime();
    return mARJ_BuffInMemDT(archiveName, archive, now.time, now.date, size, data, memberName,
                            length);
}

int cUnArj::mTestARJ() {
    mInit();
    std::string archive;
    uint32_t length = 0;
    {
        static const char kData[] = "Данные для архивирования";
        Queue<qArjIn> q;
        qArjIn r;
        r.SZFN = "ZN_ARJ01.txt";
        r.PTR = kData;
        r.SIZE = static_cast<int32_t>(sizeof kData - 1);
        r.FDATE = today();
        r.FTIME = clockNow();
        r.M = "*";
        q.add(r);
        const char* name = "zn_TestARJ.arj";
        (void)fs::removeFile(name); // a fresh archive; none there yet is as good
        if (mARJ_QueueInMem(name, archive, &qArjIn::M, &qArjIn::FTIME, &qArjIn::FDATE,
                            &qArjIn::SIZE, &qArjIn::PTR, &qArjIn::SZFN, q, length) == 0)
            PCIO->mBuff2FileQuiet(name, archive.data(), length);
        message("Пробный архив ARJ", std::string("Пробный архив записан: ") + name);
    }
    {
        static const char kData[] = "Данные для архивирования v2";
        const char* name = "zn_TestARJ_v2.arj";
        (void)fs::removeFile(name);
        if (mARJ_BuffInMem(name, archive, static_cast<int32_t>(sizeof kData - 1), kData,
                           "ZN_ARJ_v2.txt", length) == 0)
            PCIO->mBuff2FileQuiet(name, archive.data(), length);
        message("Пробный архив ARJ", std::string("Пробный архив записан: ") + name);
    }
    return 0;
}

} // namespace tq
