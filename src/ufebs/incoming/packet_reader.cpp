// The packet readers and loaders, and the packet search with its KA check.
#include "ufebs/incoming/packet_reader.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_direct.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/address_check.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/dsig.h"
#include "ufebs/incoming/payment_list.h"

#include <algorithm>

namespace tq {

namespace {

// The result of a read that refused the packet.
constexpr int kDamaged = -3;

enum PKind { kCash, kEID, kEPD, kESID, kNone };

PKind kindOf(std::string_view k) {
    if (k == "PacketCash")
        return kCash;
    if (k == "PacketEID")
        return kEID;
    if (k == "PacketEPD")
        return kEPD;
    if (k == "PacketESID")
        return kESID;
    return kNone;
}

// A payment's amount in kopecks, as its record holds it (its row "SUM"): an amount read whole
// (18 digits at most) is the number itself; any other kind goes through its text.
// `table` and `field`: the field found for the type's table last, kept by the caller.
int64_t paymentKopecks(const EdType& t, const void* rec, const EdTable*& table,
                       const EdField*& field) {
    if (table != t.table) {
        const void* base = nullptr;
        field = edFieldAt(*t.table, rec, "SUM", &base);
        table = t.table;
    }
    if (field && field->kind == EdKind::Amount)
        return reinterpret_cast<const edsum*>(static_cast<const char*>(rec) + field->offset)->v;
    const std::string sum = edValueText(*t.table, rec, "SUM");
    return sum.empty() ? 0 : std::stoll(sum);
}

// The rows of a packet's payments were written while the packet was read, long gone from the
// cache when they are loaded: the lines a load reads of a row (its type, number and message; its
// date and author) are asked for some rows ahead, and so is the room of the key of a row half as
// far ahead, whose lines came meanwhile.
void ahead(const std::vector<tqED1__>& rows, std::size_t i, const EdDayIndex* index) {
    constexpr std::size_t kAhead = 32;
    if (i + kAhead < rows.size()) {
        const tqED1__& r = rows[i + kAhead];
        __builtin_prefetch(&r.ED_TYPE);
        __builtin_prefetch(&r.EDDATE);
        __builtin_prefetch(&r.EDAUTHOR);
    }
    if (index && i + kAhead / 2 < rows.size()) {
        const tqED1__& r = rows[i + kAhead / 2];
        index->prefetch(r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
    }
}

// The key attributes of a message no reader is registered for.
void readKeyAttrs(cUFEBC& u, tqXML& q, std::size_t pos, tqED2& r) {
    const int L = q.level(pos);
    for (std::size_t p = pos + 1; q.has(p) && q.level(p) > L; ++p) {
        if (q.level(p) != L + 1 || q.kind(p) != XmlKind::Attribute)
            continue;
        const std::string_view n = q.name(p);
        if (n == "EDNo")
            r.EDNO = edParseWhole(q.data(p));
        else if (n == "EDDate")
            r.EDDATE = u.mDeformatDT(q.data(p), 1);
        else if (n == "EDAuthor")
            r.EDAUTHOR = q.data(p);
    }
}

} // namespace

PacketReader::PacketReader(cUFEBC& u, bool interactive, std::vector<std::string>* deferred)
    : u_(u), interactive_(interactive), deferred_(deferred) {}

bool PacketReader::isPacketKind(std::string_view name) {
    return kindOf(name) != kNone;
}

const char* PacketReader::kindText(std::string_view kind) {
    switch (kindOf(kind)) {
    case kCash:
        return "Пакет Cash";
    case kEID:
        return "Пакет ЭИД";
    case kEPD:
        return "Пакет ЭПС";
    case kESID:
        return "Пакет ЭСИД";
    default:
        return "";
    }
}

int PacketReader::mXML_gInitialPacketED(gEDRef& g, std::size_t& pos, tqXML& q) {
    return u_.mXML_gEDRefAttrs(g, q, pos, "InitialPacketED");
}

PacketReader::Shape PacketReader::shapeOf(const tqXML& q, std::size_t pos) {
    Shape s;
    s.pos = s.last = pos;
    if (!q.has(pos))
        return s;
    const int L = q.level(pos);
    // The entries after the packet's are walked a chunk at a time up to the first one not below
    // it. What a run of messages of one name record is (a message, a payment) is looked up
    // once, at the first of the run.
    const std::size_t from = pos + 1;
    std::size_t stop = q.records() - pos;
    uint32_t lastId = 0;
    bool haveId = false, lastMessage = false, lastPayment = false;
    std::size_t damaged = 0, messages = 0, payments = 0;
    q.everyHead(from, stop, [&](std::size_t k, const tqXML::Head& h) {
        // Mostly an entry inside a message, one test.
        if (h.level > L + 1 && h.kind != XmlKind::Error) [[likely]]
            return true;
        if (h.level <= L) {
            stop = k;
            return false;
        }
        if (h.kind == XmlKind::Error && !damaged)
            damaged = from + k;
        if (h.level != L + 1 || h.kind != XmlKind::Element)
            return true;
        if (!haveId || h.name != lastId) {
            const std::string_view n = q.name(from + k);
            lastMessage = edNumberOfName(n) != 0;
            const EdType* t = lastMessage ? edRegistry().find(n) : nullptr;
            lastPayment = t && t->payment;
            lastId = h.name;
            haveId = true;
        }
        messages += lastMessage;
        payments += lastPayment;
        return true;
    });
    s.last = pos + stop;
    s.damaged = damaged;
    s.messages = messages;
    s.payments = payments;
    return s;
}

bool PacketReader::Shape::fits(const tqXML& q) const {
    // Its end is where the packet's subtree ends.
    if (!q.has(pos) || !q.has(last) || (last != pos && q.level(last) <= q.level(pos)))
        return false;
    return !q.has(last + 1) || q.level(last + 1) <= q.level(pos);
}

int PacketReader::readPacket(std::string_view kind, gPacket& g, int32_t fileId,
                             std::vector<tqED1__>* payments, std::vector<tqED2>* others,
                             std::size_t& pos, tqXML& q, const Shape* known) {
    const PKind k = kindOf(kind);
    u_.mXML_Trace(kind, 5);
    g = gPacket{};
    g.GFILEPOS.ID = fileId;
    g.ED_TYPE = kind;
    if (!q.has(pos))
        return -1;
    if (q.name(pos) != kind) {
        u_.mXML_AddError(kind, 2, q.name(pos));
        return -2;
    }
    const std::size_t start = pos;
    // The packet's last entry, found by the count below.
    std::size_t last = pos;
    const stext<31> parentKind(kind);
    const std::size_t paymentsBefore = payments ? payments->size() : 0;
    const std::size_t othersBefore = others ? others->size() : 0;
    // A damaged packet is refused whole: nothing of it is handed out, its header keeps no
    // number (so no caller takes it in), pos is left on its last entry, and the day's file row
    // is marked.
    std::string damage;
    auto refused = [&]() {
        const std::size_t no = q.child(start, "EDNo");
        u_.mTrace(std::string(kindText(kind)) + " EDNo=" + std::string(no ? q.data(no) : "") +
                      " не принят: " + damage,
                  1);
        if (payments)
            payments->resize(paymentsBefore);
        if (others)
            others->resize(othersBefore);
        g.EDNO = 0;
        pos = last;
        if (fileId)
            u_.mSetFileRowState(u_.dayFile(fileId), 3, 1);
        return kDamaged;
    };
    auto badValue = [&](std::string_view name, std::string_view text) {
        if (damage.empty())
            damage = "неверное значение " + std::string(name) + "=\"" +
                     std::string(text.substr(0, 64)) + "\"";
    };
    // The parse was cut or stopped inside the packet: what the queue holds of it is not the
    // packet that was sent. The messages are counted on the way, so that a packet too large to
    // hold is refused before any of them is read, and the payment list is sized once.
    const int L = q.level(pos);
    // One walk over the packet's entries (the day's transfer made it ahead, when it stands for
    // this packet still).
    const Shape shape = known && known->pos == start && known->fits(q) ? *known : shapeOf(q, start);
    last = shape.last;
    if (shape.damaged) {
        damage = "документ поврежден (" + std::string(q.data(shape.damaged)) + ")";
        return refused();
    }
    const std::size_t messages = shape.messages, paymentItems = shape.payments;
    if (messages > kMaxPacketMessages) {
        damage = "в пакете " + std::to_string(messages) + " ЭД, допускается не более " +
                 std::to_string(kMaxPacketMessages);
        return refused();
    }
    // The day's list the rows may be made in grows by half at least: packets the day did not
    // count ahead do not move it over and over.
    if (payments && payments->size() + paymentItems > payments->capacity())
        payments->reserve(std::max(payments->size() + paymentItems, payments->capacity() * 3 / 2));
    if (others)
        others->reserve(others->size() + (messages - paymentItems));
    stext<64> typeText;
    // The message name met last and what it stands for.
    struct {
        std::string name;
        int num = 0;
        const EdType* type = nullptr;
        EdCarry carry = EdCarry::No;
        std::string desc;
        bool described = false;
        // Where the queue keeps its copy of `desc` (stored for the first message of the run
        // that takes it), and the queue's generation then.
        uint32_t descAt = 0;
        uint64_t descGeneration = 0;
        bool descStored = false;
        EdDirectRead* direct = nullptr;
        bool directFound = false;
        // The name record of the entry met last, when that was an element.
        uint32_t nameId = 0;
        bool elementId = false;
    } same;
    // The packet as its payments' parent, made again after a header entry of its key.
    gEDRef parent;
    bool parentStale = true;
    bool haveQuantity = false, haveSum = false;
    int64_t paidSum = 0; // its payments' sums, for its Sum
    const EdTable* sumTable = nullptr;
    const EdField* sumField = nullptr;
    bool sumOverflow = false;
    std::size_t summed = 0; // the payments in paidSum
    auto skipWhole = [&](std::size_t& p) {
        u_.mXML_Trace(std::string(q.name(p)) + " - Skip", 0);
        const std::size_t end = q.subtreeEnd(p);
        p = end ? end : p;
    };
    for (;;) {
        ++pos;
        if (!q.has(pos) || q.level(pos) <= L) {
            --pos;
            break;
        }
        // A message of the name met last (the same name record) is no header entry: its name
        // passed every question below already.
        const uint32_t nameId = q.nameId(pos);
        const bool element = q.kind(pos) == XmlKind::Element;
        const bool again = element && same.elementId && nameId == same.nameId;
        const std::string_view n = again ? std::string_view(same.name) : q.name(pos);
        if (!again) {
            const std::string_view d = q.data(pos);
            // The header.
            if (n == "xmlns") {
                g.XMLNS = d;
                continue;
            }
            if (n == "SigValue") {
                u_.mXML_gSigValueStr(g.SIGVALUE.data(), sizeof g.SIGVALUE, q, pos);
                continue;
            }
            if (n == "EDNo") {
                if (!edValueReads(EdKind::Whole, d))
                    badValue(n, d);
                g.EDNO = edParseWhole(d);
                parentStale = true;
                continue;
            }
            if (n == "EDDate") {
                if (!edValueReads(EdKind::Date, d))
                    badValue(n, d);
                g.EDDATE = u_.mDeformatDT(d, 1);
                parentStale = true;
                continue;
            }
            if (n == "EDAuthor") {
                g.EDAUTHOR = d;
                parentStale = true;
                continue;
            }
            if (n == "EDReceiver") {
                g.EDRECEIVER = d;
                continue;
            }
            if (n == "EDQuantity" && k != kCash) {
                if (!edValueReads(EdKind::Whole, d) || edParseWhole(d) < 0)
                    badValue(n, d);
                g.EDQUANTITY = edParseWhole(d);
                haveQuantity = !trim(d, " \t\r\n").empty();
                continue;
            }
            if (n == "EDCreationTime" && (k == kEID || k == kESID)) {
                if (!edValueReads(EdKind::Time, d))
                    badValue(n, d);
                g.EDCREATIONTIME = u_.mDeformatDT(d, 2);
                continue;
            }
            if (n == "Sum" && k == kEPD) {
                // The text is whole kopecks.
                const std::string_view v = trim(d, " \t\r\n");
                int64_t kop = 0;
                if (edValueReads(EdKind::Amount, v))
                    for (char c : v)
                        kop = kop * 10 + (c - '0');
                else
                    badValue(n, d);
                g.SUM.v = kop;
                haveSum = !v.empty();
                continue;
            }
            if (n == "SystemCode" && k == kEPD) {
                g.SYSTEMCODE = d;
                std::string s;
                u_.mGetSystemCodeText(d, s);
                g.SZSYSTEMCODE = s;
                continue;
            }
            if (n == "SessionID" && (k == kEPD || k == kESID)) {
                g.SESSIONID = d;
                continue;
            }
            if (n == "Session" && (k == kEPD || k == kESID)) {
                if (u_.mXML_gSession(g.GSESSION, q, pos) == kEdBadValue)
                    badValue(n, "");
                g.SESSIONID = g.GSESSION.SESSIONID.view();
                continue;
            }
            if (n == "InitialED" && k == kCash) {
                if (u_.mXML_gInitialED(g.GINITIALED, q, pos) == kEdBadValue)
                    badValue(n, "");
                continue;
            }
            if (n == "InitialPacketED" && k == kESID) {
                if (mXML_gInitialPacketED(g.GINITIALPACKETED, pos, q) == kEdBadValue)
                    badValue(n, "");
                continue;
            }
            if (isPacketKind(n) && q.kind(pos) == XmlKind::Element) {
                // A packet inside a packet is nothing any sender writes, and taking the outer one
                // alone would lose what the inner one carries.
                damage = "вложенный пакет " + std::string(n);
                return refused();
            }
        }
        // The messages: what the packet does with one is what its type registered (found once
        // for a run of messages of one name).
        if (!element || (!again && n != same.name)) {
            same.name.assign(n);
            same.num = edNumberOfName(n);
            same.type = same.num ? edTypeFor(u_, n, kind) : nullptr;
            same.carry = same.type ? same.type->carriage(kind, u_) : EdCarry::No;
            same.desc.clear();
            same.described = false;
            same.descStored = false;
            same.direct = nullptr;
            same.directFound = false;
        }
        same.nameId = nameId;
        same.elementId = element;
        const int num = same.num;
        const EdType* type = same.type;
        const EdCarry carry = same.carry;
        if (!element || carry == EdCarry::No) {
            u_.mXML_AddError(kind, 1, n);
            skipWhole(pos);
            continue;
        }
        if (carry == EdCarry::Skip) {
            skipWhole(pos);
            continue;
        }
        if (carry == EdCarry::Unhandled) {
            // A type this build does not read is passed over with a line of the load's log,
            // never a box in the middle of a load.
            u_.mTrace(std::string(n) + " - не прописано в " + std::string(kind), 1);
            skipWhole(pos);
            continue;
        }
        const bool payment = type->payment;
        if (!same.described) {
            u_.mGetEDTypeText(n, same.desc);
            same.described = true;
        }
        if (!same.desc.empty() && q.data(pos).empty() && !(k == kEID && payment)) {
            // The messages of a run share one stored copy of the text (as setData cuts it).
            const std::string_view d = std::string_view(same.desc).substr(0, tqXMLEntry::kData);
            if (!same.descStored || same.descGeneration != q.generation()) {
                bool found = false;
                same.descAt = q.storeValue(d, true, found);
                same.descGeneration = q.generation();
                same.descStored = true;
            }
            q.setDataStored(pos, same.descAt, d.size());
        }
        // A payment: the amount summed, the row filled where it stays (the list has its room)
        // from the message's record `rec`, then the message kept packed (`keep`). False when it
        // has no EDNo.
        auto takePayment = [&](const EdType& t, const void* rec, auto keep) {
            if (edNo(t, rec) == 0) {
                damage = std::string(n) + " без EDNo";
                return false;
            }
            const int64_t kop = paymentKopecks(t, rec, sumTable, sumField);
            sumOverflow |= __builtin_add_overflow(paidSum, kop, &paidSum);
            ++summed;
            tqED1__& e = payments->emplace_back();
            e.ED_TYPE = num;
            if (parentStale) {
                parent.EDNO = g.EDNO;
                parent.EDDATE = g.EDDATE;
                parent.EDAUTHOR = g.EDAUTHOR.view();
                parentStale = false;
            }
            PaymentList::mEPD_FillNewRow(u_, e, parent, t, rec);
            e.GFILEPOS.ID = fileId;
            e.SZPARENT_EDTYPE = parentKind; // one value for the packet
            e.SZBUFFER = keep();
            return true;
        };
        // A plain payment is read straight into its row and packed form, with no record of its
        // own; any other message the usual way.
        if (payment && payments && !same.directFound) {
            same.direct = EdDirectRead::of(*type);
            same.directFound = true;
        }
        if (payment && payments)
            if (EdDirectRead* d = same.direct; d && d->read(u_, q, pos, fileId)) {
                EdAny kept;
                kept.type = type;
                if (!takePayment(*type, d->record(), [&] {
                        kept.rec = d->pack();
                        return std::move(kept);
                    })) {
                    (void)d->pack(); // the record is cleared for the next read
                    return refused();
                }
                continue;
            }
        const std::size_t at = pos;
        EdAny a = edRegistry().make(type->name);
        const bool readable = a && a.type->read;
        if (readable && edRegistry().read(u_, a, q, pos, fileId) == kEdBadValue) {
            // The reader's error line names the field.
            damage = "неверные значения в " + std::string(n);
            return refused();
        }
        if (payment) {
            if (!readable) {
                skipWhole(pos);
                continue;
            }
            if (!payments)
                continue;
            // The payment waits packed, as the packet's other messages do, packed while its
            // record is still in the cache: the packet's thousands of records are read before
            // any is loaded.
            if (!takePayment(*a.type, a.rec.get(), [&] {
                    if (a.type->packable && a.type->table)
                        a.rec.pack(a.type->table->size, a.type->make);
                    return std::move(a);
                }))
                return refused();
            continue;
        }
        tqED2 r;
        r.ED_TYPE = num;
        std::string desc;
        u_.mGetEDTypeTextByNo(num, desc);
        // The rows of one type share its text.
        if (typeText.view() != std::string_view(desc).substr(0, typeText.capacity - 1))
            typeText = desc;
        r.SZEDTYPE = typeText;
        if (readable) {
            const EdType& t = *a.type;
            // A service message of the packet without a run of its own takes the packet's, when
            // its type asks for it.
            if (k == kESID && t.runFromPacket) {
                const EdField* f = nullptr;
                for (const EdField& x : t.table->fields)
                    if (std::string_view(x.label) == "SESSIONID")
                        f = &x;
                if (f && edText(a.rec.get(), *f).empty())
                    copyCut(static_cast<char*>(a.rec.get()) + f->offset, f->cap,
                            g.GSESSION.SESSIONID.view());
            }
            r.EDNO = edNo(t, a.rec.get());
            r.EDDATE = edDate(t, a.rec.get());
            r.EDAUTHOR = edAuthor(t, a.rec.get());
            // A packet holds up to tens of thousands of messages, each read whole before any is
            // loaded: they wait packed, and the load makes one whole at a time.
            if (t.packable)
                a.rec.pack(t.table->size, t.make);
            r.SZBUFFER = a;
        } else {
            readKeyAttrs(u_, q, at, r);
            skipWhole(pos);
        }
        r.GFILEPOS.ID = fileId;
        if (r.EDNO != 0 && others)
            others->push_back(std::move(r));
    }
    if (!damage.empty())
        return refused();
    // What the header says of the packet must be what it holds.
    if (haveQuantity && static_cast<std::size_t>(g.EDQUANTITY) != messages) {
        damage = "EDQuantity=" + std::to_string(g.EDQUANTITY) +
                 ", а в пакете ЭД: " + std::to_string(messages);
        return refused();
    }
    // The Sum is checked where every message of the packet is a payment that was read: the sum
    // of a message nobody reads is not known.
    if (haveSum && payments && summed == messages && (sumOverflow || g.SUM.v != paidSum)) {
        damage = "Sum=" + std::to_string(g.SUM.v) + ", а сумма ЭПД пакета " +
                 (sumOverflow ? std::string("больше допустимой") : std::to_string(paidSum));
        return refused();
    }
    return 0;
}

int PacketReader::read(std::string_view kind, gPacket& g, int32_t fileId,
                       std::vector<tqED1__>& payments, std::vector<tqED2>& others, std::size_t& pos,
                       tqXML& q) {
    const PKind k = kindOf(kind);
    return readPacket(kind, g, fileId, k == kESID ? nullptr : &payments,
                      k == kEPD ? nullptr : &others, pos, q);
}

int PacketReader::mXML_gPacketCash(gPacket& g, int32_t fileId, std::vector<tqED1__>& payments,
                                   std::vector<tqED2>& others, std::size_t& pos, tqXML& q) {
    return readPacket("PacketCash", g, fileId, &payments, &others, pos, q);
}
int PacketReader::mXML_gPacketEID(gPacket& g, int32_t fileId, std::vector<tqED1__>& payments,
                                  std::vector<tqED2>& others, std::size_t& pos, tqXML& q) {
    return readPacket("PacketEID", g, fileId, &payments, &others, pos, q);
}
int PacketReader::mXML_gPacketEPD(gPacket& g, int32_t fileId, std::vector<tqED1__>& payments,
                                  std::size_t& pos, tqXML& q) {
    return readPacket("PacketEPD", g, fileId, &payments, nullptr, pos, q);
}
int PacketReader::mXML_gPacketESID(gPacket& g, int32_t fileId, std::vector<tqED2>& others,
                                   std::size_t& pos, tqXML& q) {
    return readPacket("PacketESID", g, fileId, nullptr, &others, pos, q);
}

int PacketReader::loadPacket(std::string_view kind, gPacket& g, const EdLoadContext& file,
                             std::vector<tqED1__>* payments, std::vector<tqED2>* others,
                             std::size_t inList) {
    const PKind k = kindOf(kind);
    const int32_t fileId = file.fileId;
    tqDayFile* row = file.file;
    // A packet not taken in takes its rows out of the day's list again.
    const std::size_t first = inList == kNotInList ? 0 : inList;
    auto notTaken = [&](int r) {
        if (payments && inList != kNotInList)
            payments->erase(payments->begin() + static_cast<std::ptrdiff_t>(inList),
                            payments->end());
        return r;
    };
    if (row && row->EDAUTHOR.empty()) {
        row->EDAUTHOR = g.EDAUTHOR.view();
        u_.mSetFileRowState(row, g.EDAUTHOR.view() == u_.SZCODE.view() ? 2 : 1, 0);
    }
    if (u_.mXML_CheckUniqueED(file, g.EDAUTHOR.view(), g.EDDATE, kind, kind, g.EDNO) != 0) {
        u_.mSetFileRowState(row, 3, 1);
        return notTaken(-1);
    }
    gEDRef ref;
    ref.EDNO = g.EDNO;
    ref.EDDATE = g.EDDATE;
    ref.EDAUTHOR = g.EDAUTHOR.view();
    if (int r = mXML_CheckNewData(u_, row, kind, ref, g.XMLNS.view(), g.EDRECEIVER.view()))
        return notTaken(r);
    if (k == kEPD) {
        std::string s;
        u_.mGetSystemCodeText(g.SYSTEMCODE.view(), s);
        g.SZSYSTEMCODE = s;
    }
    gPacket h = g;
    h.GFILEPOS.ID = fileId;
    if (k == kEPD && row)
        h.GFILEPOS.SZFN = row->SZFILE.view();
    u_.PQPEPD->add(h);
    // Every message goes in through its type's loader, with the packet as its parent.
    EdLoadContext at = file;
    at.packetKind = kind;
    at.packetNo = g.EDNO;
    at.packetDate = g.EDDATE;
    at.packetAuthor = g.EDAUTHOR.view();
    // Each message is copied into the day; the packet's rows keep their records.
    at.take = false;
    // The packet's messages are registered under one file: its path is found once.
    if (file.index && row)
        at.filePath = file.index->filePath(row->SZFILE.view());
    if (payments) {
        // Rows standing in the day's list stay where the loader leaves them, those after a
        // refused one moved up.
        const EdRegistry& registry = edRegistry();
        std::size_t kept = first;
        for (std::size_t i = first, runEnd = first; i < payments->size(); ++i) {
            ahead(*payments, i, file.index);
            tqED1__& e = (*payments)[i];
            // Only the cash packet checks its payments' dates; the information packet's
            // payments are not counted. A run of payments of one type is counted at its start.
            at.checkDate = k == kCash;
            at.row = &e;
            at.rowInList = inList != kNotInList;
            if (k != kEID && i == runEnd) {
                while (runEnd < payments->size() && (*payments)[runEnd].ED_TYPE == e.ED_TYPE)
                    ++runEnd;
                u_.mCountEDType("ED" + std::to_string(e.ED_TYPE), row,
                                static_cast<int32_t>(runEnd - i));
            }
            if (registry.load(u_, e.SZBUFFER, at) == 0 && at.rowInList) {
                if (kept != i)
                    (*payments)[kept] = std::move(e);
                ++kept;
            }
        }
        if (inList != kNotInList)
            payments->erase(payments->begin() + static_cast<std::ptrdiff_t>(kept), payments->end());
    }
    at.row = nullptr;
    at.rowInList = false;
    if (others && k != kEPD) {
        reserveRoom(*others, !file.take || !u_.PQED2->empty());
        for (tqED2& r : *others) {
            const std::string type = "ED" + std::to_string(r.ED_TYPE);
            u_.mCountEDType(type, row);
            const EdType* t = edRegistry().find(type);
            if (r.SZBUFFER && t && edRegistry().canLoad(*t)) {
                // Cash and information packets carry no date check of their own.
                at.checkDate = k == kESID;
                edRegistry().load(u_, r.SZBUFFER, at);
            } else {
                u_.mSkipEDType(type, row);
                u_.mTrace(std::string(k == kCash ? "Cash_to_UFEBS Пропускаем "
                                                 : "ESID_to_UFEBS Пропускаем ") +
                              type,
                          1);
            }
            r.GFILEPOS.ID = fileId;
            // The day list holds the message whole; the row's record is kept packed.
            if (r.SZBUFFER && r.SZBUFFER.type->packable)
                r.SZBUFFER.rec.pack(r.SZBUFFER.type->table->size, r.SZBUFFER.type->make);
            if (!file.take)
                u_.PQED2->add(r);
        }
        // A packet given up moves its rows into the day's items whole: the first packet of the
        // day hands its list over, a later one appends.
        if (file.take) {
            std::vector<tqED2>& rows = u_.PQED2->items();
            if (rows.empty())
                rows.swap(*others);
            else
                rows.insert(rows.end(), std::make_move_iterator(others->begin()),
                            std::make_move_iterator(others->end()));
            others->clear();
        }
    }
    return 0;
}

int PacketReader::transfer(std::string_view kind, gPacket& g, const EdLoadContext& file,
                           std::vector<tqED2>& others, std::size_t& pos, tqXML& q,
                           const Shape* shape) {
    const PKind k = kindOf(kind);
    std::vector<tqED1__>* rows =
        k == kESID ? nullptr : &(k == kEID ? *u_.PQED11_ : *u_.PQED1__).items();
    std::vector<tqED2>* items = k == kEPD ? nullptr : &others;
    const std::size_t from = rows ? rows->size() : 0;
    const int r = readPacket(kind, g, file.fileId, rows, items, pos, q, shape);
    if (g.EDNO == 0) {
        // Not taken in: a refused packet took its rows out already, one without a number does.
        if (rows)
            rows->erase(rows->begin() + static_cast<std::ptrdiff_t>(from), rows->end());
        return r;
    }
    EdLoadContext mine = file;
    mine.take = true;
    // A payment whose type has a loader of its own is handed over as a work row, which that
    // loader takes in as it sees fit: the packet's rows leave the day's list for a work list.
    if (rows && std::any_of(rows->begin() + static_cast<std::ptrdiff_t>(from), rows->end(),
                            [](const tqED1__& e) { return e.SZBUFFER && e.SZBUFFER.type->load; })) {
        std::vector<tqED1__> work(
            std::make_move_iterator(rows->begin() + static_cast<std::ptrdiff_t>(from)),
            std::make_move_iterator(rows->end()));
        rows->erase(rows->begin() + static_cast<std::ptrdiff_t>(from), rows->end());
        loadPacket(kind, g, mine, &work, items);
        return r;
    }
    loadPacket(kind, g, mine, rows, items, from);
    return r;
}

void PacketReader::reserveRoom(const std::vector<tqED2>& others, bool items) {
    // The types of one packet are few: a short list of counts.
    std::vector<std::pair<int, std::size_t>> counts;
    for (const tqED2& r : others) {
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == r.ED_TYPE; });
        if (it == counts.end())
            counts.emplace_back(r.ED_TYPE, 1);
        else
            ++it->second;
    }
    for (const auto& [type, n] : counts)
        if (EdDayList* l = u_.PQ(type))
            l->reserve(n);
    if (!items)
        return;
    std::vector<tqED2>& rows = u_.PQED2->items();
    const std::size_t need = rows.size() + others.size();
    if (need > rows.capacity())
        rows.reserve(std::max(need, rows.capacity() + rows.capacity() / 2));
}

EdLoadContext PacketReader::dayContext(int32_t fileId) {
    EdLoadContext at;
    at.fileId = fileId;
    at.file = fileId ? u_.dayFile(fileId) : nullptr;
    at.index = u_.PQED.get();
    return at;
}

int PacketReader::load(std::string_view kind, gPacket& g, const EdLoadContext& file,
                       std::vector<tqED1__>& payments, std::vector<tqED2>& others) {
    const PKind k = kindOf(kind);
    return loadPacket(kind, g, file, k == kESID ? nullptr : &payments,
                      k == kEPD ? nullptr : &others);
}

int PacketReader::mXML_gPacketCash_to_UFEBS(gPacket& g, int32_t fileId,
                                            std::vector<tqED1__>& payments,
                                            std::vector<tqED2>& others) {
    return loadPacket("PacketCash", g, dayContext(fileId), &payments, &others);
}
int PacketReader::mXML_gPacketEID_to_UFEBS(gPacket& g, int32_t fileId,
                                           std::vector<tqED1__>& payments,
                                           std::vector<tqED2>& others) {
    return loadPacket("PacketEID", g, dayContext(fileId), &payments, &others);
}
int PacketReader::mXML_gPacketEPD_to_UFEBS(gPacket& g, int32_t fileId,
                                           std::vector<tqED1__>& payments) {
    return loadPacket("PacketEPD", g, dayContext(fileId), &payments, nullptr);
}
int PacketReader::mXML_gPacketESID_to_UFEBS(gPacket& g, int32_t fileId,
                                            std::vector<tqED2>& others) {
    return loadPacket("PacketESID", g, dayContext(fileId), nullptr, &others);
}

// ---- The packet search -------------------------------------------------------------------

int PacketReader::mXML_GetPacketEDs(gPacket& g, std::vector<tqED2>& others,
                                    std::vector<tqED1__>& payments, tqXML& q) {
    payments.clear();
    return search(g, others, payments, q, 0) == 1 ? 1 : 0;
}

int PacketReader::search(gPacket& g, std::vector<tqED2>& others, std::vector<tqED1__>& payments,
                         tqXML& q, int depth) {
    // A document whose parse was cut or stopped holds no packet to take.
    for (std::size_t pos = 1; q.has(pos); ++pos)
        if (q.kind(pos) == XmlKind::Error) {
            u_.mTrace("Документ поврежден, пакет не принят: " + std::string(q.data(pos)), 1);
            return -1;
        }
    int32_t fileNo = 0;
    int result = 0;
    for (std::size_t pos = 1; q.has(pos); ++pos) {
        if (q[pos].LFLAG() != 0)
            ++fileNo;
        const std::string_view n = q.name(pos);
        if (isPacketKind(n)) {
            // A damaged packet ends the search: no other packet of the file stands in for it.
            if (read(n, g, depth ? 0 : fileNo, payments, others, pos, q) == kDamaged)
                return -1;
            if (g.EDNO != 0)
                return 1;
            continue;
        }
        if (n != "SigEnvelope" || q.level(pos) != 3)
            continue;
        if (depth > 0) {
            // One envelope level at most: an envelope inside an envelope is not opened.
            u_.mTrace("Вложенный конверт SigEnvelope не обрабатывается", 1);
            const std::size_t end = q.subtreeEnd(pos);
            pos = end ? end : pos;
            continue;
        }
        gSigEnvelope env;
        cDSIG::mXML_gSigEnvelope(u_, env, fileNo, q, pos);
        std::string text;
        u_.mBase64Decode(env.OBJECT, text);
        cDSIG::mFreeSigEnvelope(env);
        const std::string ka = env.GSIGCONTAINER.GMACVALUE.SZDATA64.str();
        const int checked = cDSIG::mCheck_KA(u_, text, ka);
        if (checked != 1) {
            // Nothing of an envelope whose code was refused is read or kept.
            message("", "Поверка КА не прошла", Icon::Warning);
            continue;
        }
        tqXML inner;
        u_.PCXML->mBuff2XML(inner, "FromKA", text, "");
        result = search(g, others, payments, inner, depth + 1);
        if (result < 0)
            return result;
        if (result == 1) {
            g.FKA = 1;
            g.FKA_RESULT = checked;
            g.SZKA_BASE64 = ka;
            g.GRSTR = std::move(text);
            return 1;
        }
        // A checked content without a packet (a single message) is kept for the operator under
        // a name of its own in a folder only this user may enter.
        std::string folder, path;
        if (fs::createTempFolder(fs::tempFolder(), "tq_ka", folder) &&
            fs::createTempFile(folder, "ED", path) && fs::writeAll(path, text))
            message("", "Одиночный ED101 сохранен в " + path, Icon::Information);
    }
    return result;
}

} // namespace tq
