// cUnArj: ARJ archives held whole in memory.
//
// Reading: list an archive into a qArjList queue, unpack one member (methods 0 to 4) into a
// block of its original size. Writing: build a stored (method 0) archive from members that
// are already in memory. Archives come from outside: every size in a header is checked
// against the bytes really there before it is used, and a member whose data fails its
// CRC-32 (stored members too) is a failed unpack.
#pragma once

#include "formats/arj/arj_list.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class tcIO;
class ArjWindows;

// The member viewer the exchange core hangs on the object before it opens the list window:
// called with the hook's object, the member's list entry and the unpacked member.
using ArjViewFunction = int (*)(void* viewClass, const qArjList* entry, const char* data,
                                uint32_t size);

// One member as the writer takes it from a caller's record.
struct ArjMemberIn {
    std::string_view name;
    const char* data = nullptr;
    int32_t size = 0;
    int32_t date = 0;
    int32_t time = 0;
};

class cUnArj {
public:
    cUnArj();
    ~cUnArj();
    cUnArj(const cUnArj&) = delete;
    cUnArj& operator=(const cUnArj&) = delete;

    // Largest member this object unpacks into a block of its own: a header can declare any
    // size, and the block is obtained before the data is looked at.
    static constexpr uint32_t kMaxMemberSize = 512u << 20;

    int mInit();
    int mKill();

    // ---- Reading ---------------------------------------------------------------------------
    // Lists the archive in buf (len bytes) into list, adding to what it holds. 0 when the
    // whole archive was read; -2 when it is not an ARJ archive or is damaged anywhere (a
    // header or data past the end, a wrong header id, a header failing its CRC, an extended
    // header): the members before the damage stay listed, but the archive must not be used
    // as whole. Every listed member's data lies wholly inside the buffer. Names and comments
    // come in CP1251: from the OEM page, or from UTF-8 when a UNIX host wrote valid UTF-8.
    int mARJ_ListBuff(const void* buf, uint32_t len, Queue<qArjList>& list);
    // Empties the list and lists the file; -2 with an empty list when it cannot be read or is
    // empty.
    int mARJ_ListFile(std::string_view fileName, Queue<qArjList>& list);
    // Unpacks one member into target (originalSize bytes). 0, -1 (CRC mismatch, stored
    // members included), -3 (unknown method), -4 (stored member larger than the target).
    [[nodiscard]] int mUnARJ_BuffInMem(const char* packed, uint32_t packedSize, char* target,
                                       int32_t method, uint32_t crc, uint32_t originalSize);
    // The same into a block of originalSize bytes followed by a NUL, held by the caller
    // whatever the result (bytes the data did not produce are zero); -5 (block left empty)
    // when the size passes kMaxMemberSize, -1 (block left empty) when it passes what the
    // packed data of the method can produce.
    [[nodiscard]] int mUnARJ_Buff2Heap(const char* packed, uint32_t packedSize,
                                       std::string& result, int32_t method, uint32_t crc,
                                       uint32_t originalSize);
    // The member of an archive held in memory unpacked into result and cut to its size: -2 when
    // its data do not lie inside the archive, else as mUnARJ_Buff2Heap (result empty on failure).
    [[nodiscard]] int mUnARJ_Member2Heap(std::string_view archive, const qArjList& m,
                                         std::string& result);
    // The archive file read whole, the member at dataOffset unpacked into result.
    // -2 when the file cannot be read or the member does not lie inside it.
    [[nodiscard]] int mUnARJ_FileMember2Heap(std::string_view fileName, uint32_t dataOffset,
                                             std::string& result, int32_t method, uint32_t crc,
                                             uint32_t originalSize, uint32_t packedSize);

    static int mDosTime2Date(uint32_t dosTime, int32_t& date, int32_t& time);
    static int mDate2DosTime(int32_t date, int32_t time, uint32_t& dosTime);

    // ---- Writing (stored archives) ---------------------------------------------------------
    // Every writer returns 0, or -1 when the members cannot make one archive (a negative
    // size, data missing, 4 GB passed). With no member to write the archive and length are
    // left as they were. The archive's bytes are `archive` (length bytes, then a NUL).
    int mARJ_WriteMembers(std::string_view archiveName, const std::vector<ArjMemberIn>& members,
                          std::string& archive, uint32_t& length);

    // The members of a caller's queue: the fields named by member pointers, as the caller's
    // record lays them out. A record is written only when its mark is not empty.
    template <class T, class Mark, class Time, class Date, class Size, class Ptr, class Name>
    int mARJ_QueueInMem(std::string_view archiveName, std::string& archive, Mark T::*mark,
                        Time T::*time, Date T::*date, Size T::*size, Ptr T::*ptr, Name T::*name,
                        const Queue<T>& queue, uint32_t& length) {
        std::vector<ArjMemberIn> in;
        for (const T& r : queue) {
            if (textOf(r.*mark).empty())
                continue;
            in.push_back({textOf(r.*name), reinterpret_cast<const char*>(r.*ptr),
                          static_cast<int32_t>(r.*size), static_cast<int32_t>(r.*date),
                          static_cast<int32_t>(r.*time)});
        }
        return mARJ_WriteMembers(archiveName, in, archive, length);
    }
    // The same with the current date and time for every member.
    template <class T, class Mark, class Size, class Ptr, class Name>
    int mARJ_QueueInMemNow(std::string_view archiveName, std::string& archive, Mark T::*mark,
                           Size T::*size, Ptr T::*ptr, Name T::*name, const Queue<T>& queue,
                           uint32_t& length) {
        DateTimeNow now = currentDateTime();
        std::vector<ArjMemberIn> in;
        for (const T& r : queue) {
            if (textOf(r.*mark).empty())
                continue;
            in.push_back({textOf(r.*name), reinterpret_cast<const char*>(r.*ptr),
                          static_cast<int32_t>(r.*size), now.date, now.time});
        }
        return mARJ_WriteMembers(archiveName, in, archive, length);
    }
    // Every record of the queue, with the current date and time.
    template <class T, class Size, class Ptr, class Name>
    int mARJ_QueueAllInMem(std::string_view archiveName, std::string& archive, Size T::*size,
                           Ptr T::*ptr, Name T::*name, const Queue<T>& queue, uint32_t& length) {
        DateTimeNow now = currentDateTime();
        std::vector<ArjMemberIn> in;
        for (const T& r : queue)
            in.push_back({textOf(r.*name), reinterpret_cast<const char*>(r.*ptr),
                          static_cast<int32_t>(r.*size), now.date, now.time});
        return mARJ_WriteMembers(archiveName, in, archive, length);
    }
    // One member with the given date and time; its name is cut to 127 characters.
    int mARJ_BuffInMemDT(std::string_view archiveName, std::string& archive, int32_t time,
                         int32_t date, int32_t size, const char* data, std::string_view memberName,
                         uint32_t& length);
    // One member with the current date and time.
    int mARJ_BuffInMem(std::string_view archiveName, std::string& archive, int32_t size,
                       const char* data, std::string_view memberName, uint32_t& length);

    // The self-test: writes "zn_TestARJ.arj" and "zn_TestARJ_v2.arj" (one small member
    // each) and names each file in a message. Returns 0.
    int mTestARJ();

    // ---- Windows ---------------------------------------------------------------------------
    // Lists the file into a list of its own and shows it in the list window; with flag 1 an
    // empty list shows no window. Returns 0.
    int mARJ_ViewFile(std::string_view fileName, int flag);
    // Shows a list that came without a file (its members cannot be viewed). Returns 0.
    int mARJ_ShowList(Queue<qArjList>& list);
    // The list window itself. Returns 0.
    int mARJ_ListWindow(Queue<qArjList>& list, std::string_view fileName);
    // What the list window does with the record the operator asks to view: a member of a list
    // read from a file goes to the member window, anything else is left alone. Returns the
    // member window's result, 0 when none was opened.
    int mARJ_ViewEntry(std::string_view fileName, const qArjList& entry);
    // The member window: the member unpacked from the file and shown as text. 0, or -1 / -2
    // when the operator asked for the external viewer and it is not set.
    int mARJ_ViewMember(std::string_view fileName, const qArjList& entry, int32_t method,
                        uint32_t crc, uint32_t originalSize, uint32_t packedSize,
                        uint32_t dataOffset);
    // Hands an unpacked member to the external viewer (PTRVIEWCLASS, PTRVIEWFUNCTION); its
    // answer is not used. 0 when called, -1 when no object is set, -2 when no function is.
    int mARJ_ExternalView(const qArjList& entry, const std::string& block);

    // ---- Fields ----------------------------------------------------------------------------
    uint8_t INIT = 0;
    cstring<255> INIFILE;
    tcIO* PCIO = nullptr;
    void* PTRVIEWCLASS = nullptr;
    ArjViewFunction PTRVIEWFUNCTION = nullptr;

private:
    struct DateTimeNow {
        int32_t date, time;
    };
    static DateTimeNow currentDateTime();
    template <class S>
    static std::string_view textOf(const S& s) {
        if constexpr (std::is_convertible_v<const S&, std::string_view>)
            return std::string_view(s);
        else
            return s.view();
    }
    bool ownsIO_ = false;
};

} // namespace tq
