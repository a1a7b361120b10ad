#include "ufebs/payments/packet_epd.h"

#include "common/misc.h"
#include "platform/fs.h"
#include "platform/fs_writeback.h"
#include "platform/prefetch.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/payment_records.h"

#include <algorithm>
#include <initializer_list>

namespace tq {

namespace {

constexpr std::string_view kDecl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
constexpr std::string_view kEdNs = "urn:cbr-ru:ed:v2.0";

// Items are gathered into blocks of this size before they go to the file: few system calls,
// and memory bounded whatever the number of items.
constexpr std::size_t kBlock = 1 << 20;

bool carries(std::initializer_list<int> types, int n) {
    return std::find(types.begin(), types.end(), n) != types.end();
}

// The packet's file, written under a temporary name in blocks; every write is checked.
class PacketFile {
public:
    explicit PacketFile(std::string_view path) : path_(path) {
        buf_.reserve(kBlock + (kBlock >> 2));
    }

    // False (after "Ошибка создания") when the file cannot be made.
    bool open() {
        if (Status st = f_.open(path_); !st) {
            error("", "Ошибка создания|\"" + path_ + "\"|" +
                          cMisc().mGetErrorText(static_cast<int32_t>(st.code())));
            return false;
        }
        return true;
    }

    // Where the file's next bytes are composed (appended to).
    std::string& buf() { return buf_; }

    bool flushWhenFull() { return buf_.size() < kBlock || flush(); }

    bool flush() {
        if (buf_.empty())
            return true;
        if (Status st = f_.file().writeAll(buf_.data(), buf_.size()); !st) {
            error("", "Ошибка записи|\"" + path_ + "\"|" +
                          cMisc().mGetErrorText(static_cast<int32_t>(st.code())));
            f_.abort();
            return false;
        }
        buf_.clear();
        // The disk takes each block while the next one is composed; the sync at the end
        // then waits for little.
        fs::startWriteback(f_.file());
        return true;
    }

    // 1 when the whole file is in place.
    int commit() {
        if (!flush())
            return 0;
        if (Status st = f_.commit(); !st) {
            error("", "Ошибка записи|\"" + path_ + "\"|" +
                          cMisc().mGetErrorText(static_cast<int32_t>(st.code())));
            return 0;
        }
        return 1;
    }

private:
    std::string path_;
    fs::AtomicFile f_;
    std::string buf_;
};

// Appends one item's element at level 2. ED113 and ED114 are held in the ED103 and ED104
// records and written with their rows under their own names; every other type by its writer.
// False when the item's type has no writer.
bool appendItem(cUFEBC& u, const EdAny& item, std::string& out, std::string& scratch) {
    const int n = item.type->number;
    scratch.clear();
    if (n == 113 || n == 114)
        edWriteMessage(u, n == 113 ? tED113() : tED114(), item.rec.get(), scratch, 2, nullptr,
                       true);
    // Writers give 0 or 1 when written; below 0 none is registered or it refused.
    else if (edRegistry().write(u, item, scratch, 2) < 0 || scratch.empty())
        return false;
    out += scratch;
    return true;
}

// The items of one list: each one the kind carries is written, the first one it does not carry
// stops the writer with the kind's refusal (the type number followed by the text).
bool appendItems(cUFEBC& u, PacketFile& f, const std::vector<EdAny>& items,
                 std::initializer_list<int> types, std::string_view refusal) {
    std::string scratch;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const EdAny& item = items[i];
        // A record is kilobytes of fixed fields of which the writer reads a few here and there:
        // the next one is brought into the cache while this one is written.
        if (i + 1 < items.size() && items[i + 1] && items[i + 1].type->table)
            prefetchBytes(items[i + 1].rec.get(), items[i + 1].type->table->size);
        const int n = item ? item.type->number : 0;
        if (!carries(types, n) || !appendItem(u, item, f.buf(), scratch)) {
            message("Пакет не создан",
                    "Пакет не создан: сообщение ED" + std::to_string(n) +
                        " в него не входит или не составлено.||Подробности: " +
                        std::to_string(n) + std::string(refusal),
                    Icon::Error);
            return false;
        }
        if (!f.flushWhenFull())
            return false;
    }
    return true;
}

// One packet file: the declaration, the packet's start tag, its items and its end tag, written
// whole or not at all.
int writePacket(cUFEBC& u, std::string_view path, const std::string& start,
                const std::vector<EdAny>& items, std::initializer_list<int> types,
                std::string_view refusal, std::string_view end) {
    PacketFile f(path);
    if (!f.open())
        return 0;
    f.buf() += kDecl;
    f.buf() += start;
    if (!appendItems(u, f, items, types, refusal))
        return 0;
    f.buf() += end;
    return f.commit();
}

// The packet's session (PacketEPD, PacketESID), as the packet was read.
void packetSession(cUFEBC& u, const gPacket& head, std::string& buf) {
    if (!head.GSESSION.SESSIONID.empty() || !head.GSESSION.SZSETTLEMENTTIME.empty())
        edWriteBlock(u, tSession(), &head.GSESSION, buf, 0);
}

// The root start tag of a packet kind: our namespace, the header's attributes by the kind's
// table, ">"; then the reference child when it has both its EDNo and its EDDate.
void packetHead(cUFEBC& u, const EdTable& t, gPacket& head, std::string& buf, const gEDRef* ref,
                const char* refName, bool session = false) {
    head.XMLNS = kEdNs;
    u.mED_Begin(buf, 0, head.XMLNS.data(), head.XMLNS.capacity, t.name);
    edWriteAttrs(u, t, &head, buf);
    u.mED_TagClose(buf);
    if (ref)
        u.mED_RefBlock(*ref, 0, buf, refName);
    if (session)
        packetSession(u, head, buf);
}

// The packet's count when its header has none: the messages it holds (the schema's least
// count is 1).
void countItems(gPacket& head, const std::vector<EdAny>& items) {
    if (head.EDQUANTITY <= 0)
        head.EDQUANTITY = static_cast<int32_t>(items.size());
}

} // namespace

int cEDPacket::mInit(cUFEBC* owner) {
    if (FINIT)
        return 0;
    if (!PCUFEBC)
        PCUFEBC = owner;
    FINIT = 1;
    return 1;
}

cUFEBC& cEDPacket::owner() {
    return PCUFEBC ? *PCUFEBC : gUFEBC;
}

int cEDPacket::mPacketESID_Head(gPacket& head, std::string& buf) {
    packetHead(owner(), tPacketESIDHeader(), head, buf, &head.GINITIALPACKETED, "InitialPacketED",
               true);
    return 0;
}

int cEDPacket::mPacketEID_Head(gPacket& head, std::string& buf) {
    packetHead(owner(), tPacketEIDHeader(), head, buf, nullptr, nullptr);
    return 0;
}

int cEDPacket::mPacketCash_Head(gPacket& head, std::string& buf) {
    packetHead(owner(), tPacketCashHeader(), head, buf, &head.GINITIALED, "InitialED");
    return 0;
}

int cEDPacket::mPacketEPD_2_XML(std::string_view path, gPacket& head,
                                const std::vector<EdAny>& items) {
    std::string part;
    countItems(head, items);
    owner().mED_PacketEPDHeader(head, part);
    packetSession(owner(), head, part);
    return writePacket(owner(), path, part, items, {101, 103, 104, 105, 107, 108},
                       " не обрабатывется - Пакет некорректный!", "</PacketEPD>\r\n");
}

int cEDPacket::mPacketESID_2_XML(std::string_view path, gPacket& head,
                                 const std::vector<EdAny>& items) {
    std::string part;
    countItems(head, items);
    mPacketESID_Head(head, part);
    return writePacket(owner(), path, part, items, {202, 203, 204, 210, 218, 240, 242},
                       " не обрабатывется - Пакет ESID некорректный!", "</PacketESID>\r\n");
}

int cEDPacket::mPacketEID_2_XML(std::string_view path, gPacket& head,
                                const std::vector<EdAny>& items) {
    std::string part;
    countItems(head, items);
    mPacketEID_Head(head, part);
    return writePacket(owner(), path, part, items, {113, 114, 214, 243, 244, 274, 275, 276},
                       " не обрабатывется - Пакет EID некорректный!", "</PacketEID>\r\n");
}

int cEDPacket::mPacketCash_2_XML(std::string_view path, gPacket& head,
                                 const std::vector<EdAny>& info,
                                 const std::vector<EdAny>& payments) {
    cUFEBC& u = owner();
    PacketFile f(path);
    if (!f.open())
        return 0;
    std::string part;
    mPacketCash_Head(head, part);
    f.buf() += kDecl;
    f.buf() += part;
    // Of the payment list only the ED101 go into a cash packet; the others are passed over.
    std::vector<EdAny> orders;
    for (const EdAny& p : payments)
        if (p && p.type->number == 101)
            orders.push_back(p);
    if (!appendItems(u, f, orders, {101}, " не обрабатывется - Пакет Cash некорректный!") ||
        !appendItems(u, f, info, {462, 464}, " не обрабатывется - Пакет Cash некорректный!"))
        return 0;
    f.buf() += "</PacketCash>\r\n";
    return f.commit();
}

} // namespace tq
