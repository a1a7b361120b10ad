/*
 * Walks DER data and adds one row per decoded element to the tree, a parent before its children.
 * mDER2Queue sets the bounds and starts decode on the first element; decode returns the bytes it
 * took, and series uses that to step from sibling to sibling. Bit strings and octet strings are
 * opened as well when wellFormed accepts their contents. Broken data sets stop_, which ends the
 * whole walk but keeps the rows already added. The last identifier found in the name table decides
 * how some later values are shown, so elements must be decoded in their order.
 */
#include "crypto/der/der_reader.h"

#include "platform/codepage.h"
#include "platform/number_text.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstring>

namespace tq {

namespace {

bool digits(const uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

int num(const uint8_t* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// "dd.mm.yyyy hh:mm:ss" from a date (yy or yyyy) and a time; empty parts when invalid.
std::string dateTime(int y, int mo, int d, const uint8_t* t, bool timeOk) {
    // The space is added even when both parts are invalid, so such input gives a single space, not
    // an empty string. With timeOk set, t must point to six digits.
    std::string out;
    if (mo >= 1 && mo <= 12 && d >= 1 && d <= 31)
        out = zeroPadded(d, 2) + "." + zeroPadded(mo, 2) + "." + std::to_string(y);
    out += " ";
    if (timeOk) {
        int h = num(t, 2), mi = num(t + 2, 2), s = num(t + 4, 2);
        if (h < 24 && mi < 60 && s < 60)
            out += zeroPadded(h, 2) + ":" + zeroPadded(mi, 2) + ":" + zeroPadded(s, 2);
    }
    return out;
}

} // namespace

DerReader::DerReader(const char* unknownTypeName) : unknownTypeName_(unknownTypeName) {}

std::string DerReader::mBuff2Hex(const uint8_t* p, std::size_t n, std::size_t capacity) {
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    // Each byte after the first takes three characters. A capacity of 512 gives 170 whole bytes
    // (509 characters), then a space and the first digit of the next byte. The loop ends once the
    // text reaches the capacity, so a long value is not converted in full. A capacity of 0 gives
    // empty text.
    for (std::size_t i = 0; i < n && s.size() < capacity; ++i) {
        if (i)
            s += ' ';
        s += hex[p[i] >> 4];
        s += hex[p[i] & 15];
    }
    if (capacity && s.size() > capacity - 1)
        s.resize(capacity - 1);
    return s;
}

int DerReader::mDERGetLen(const uint8_t* p, std::size_t avail, uint32_t& length, int& count) {
    length = 0;
    count = 0;
    if (avail < 1)
        return -1;
    // Below 0x80 the byte is the length itself. Otherwise its low seven bits tell how many length
    // bytes follow: 82 01 0A gives length 266 and count 3. Refused are 0x80, the indefinite form
    // that DER does not allow, and more than four bytes, which would not fit the 32-bit length.
    if (p[0] < 0x80) {
        length = p[0];
        count = 1;
        return 0;
    }
    int n = p[0] & 0x7F;
    count = n;
    if (n == 0 || n > 4 || avail < static_cast<std::size_t>(n) + 1)
        return -1;
    for (int i = 1; i <= n; ++i)
        length = (length << 8) | p[i];
    count = n + 1;
    return 0;
}

// The buffer is not copied, so it must outlive the parsing. Only this call clears stop_: after
// broken data mDERNext adds nothing until a buffer is set again.
void DerReader::setBuffer(const uint8_t* buffer, std::size_t size) {
    LBASE = reinterpret_cast<uintptr_t>(buffer);
    end_ = buffer ? buffer + size : nullptr;
    stop_ = false;
}

int DerReader::mDER2Queue(Queue<QDER>& tree, std::string_view title, const uint8_t* buffer,
                          std::size_t size) {
    tree.free();
    int level = 0;
    if (title.find_first_not_of(' ') != std::string_view::npos) {
        QDER t;
        t.STR = title;
        t.LICON = 1;
        t.LLEVEL = 1;
        tree.add(t);
        level = 1;
    }
    setBuffer(buffer, size);
    if (!buffer) {
        message("Ошибка разбора DER", "Нет данных для разбора.||Подробности: ppbData = 0");
        return 0;
    }
    // Only the first element is decoded, and bytes after it get no rows. The result is 0 for
    // broken data too, so it tells the caller nothing.
    if (size > 0)
        mDERNext(tree, level, buffer);
    return 0;
}

int DerReader::mDERNext(Queue<QDER>& tree, int level, const uint8_t* p) {
    if (!p) {
        message("Ошибка разбора DER", "Нет данных для разбора.||Подробности: ppbData = 0");
        return 0;
    }
    if (!end_ || p < reinterpret_cast<const uint8_t*>(LBASE) || p >= end_)
        return 0;
    return decode(tree, level, p, end_, 0);
}

std::size_t DerReader::add(Queue<QDER>& tree, const QDER& e) {
    return tree.add(e);
}

int DerReader::decode(Queue<QDER>& tree, int level, const uint8_t* p, const uint8_t* end,
                      int depth) {
    if (stop_ || p >= end)
        return 0;
    int32_t pos = static_cast<int32_t>(reinterpret_cast<uintptr_t>(p) - LBASE);
    // Every nested element is a further recursive call, so this limit bounds the stack. wellFormed
    // applies the same one.
    if (depth >= kMaxDepth) {
        stop_ = true;
        message("Ошибка разбора DER", "Слишком глубокая вложенность элементов|Уровень " + std::to_string(depth) +
                           "| " + std::to_string(pos));
        return 0;
    }
    uint8_t id = p[0];
    uint32_t length = 0;
    int count = 0;
    if (mDERGetLen(p + 1, static_cast<std::size_t>(end - p - 1), length, count) != 0) {
        stop_ = true;
        message("Ошибка разбора DER",
                "Данные DER повреждены: длина элемента на позиции " + std::to_string(pos) +
                    " не прочитана.||Подробности: Неверная длина mDERGetLen |Size = 0|Shift = " +
                    std::to_string(count) + "| " + std::to_string(pos));
        return 0;
    }
    const uint8_t* c = p + 1 + count;
    // Here end is the end of the enclosing element, so a child cannot reach into its parent's next
    // sibling. Comparing with the bytes left avoids forming a pointer past the buffer.
    if (length > static_cast<std::size_t>(end - c)) {
        stop_ = true; // runs past the buffer or past the element that holds it
        return 0;
    }
    QDER e;
    e.LLEVEL = level + 1;
    e.LPOS = pos;
    e.LSIZE = static_cast<int32_t>(length);
    int tag = id & 0x1F;
    if ((id & 0xC0) == 0x80) {
        contextSpecific(tree, e, id, c, length, depth);
        return 1 + count + static_cast<int>(length);
    }
    auto leaf = [&](const char* name, const std::string& value, int style4) {
        e.STR = name;
        e.SZDATA = value;
        e.LICON = 2;
        e.LSTYLE01 = 3;
        e.LSTYLE04 = style4;
        add(tree, e);
    };
    std::string raw(reinterpret_cast<const char*>(c), length);
    switch (tag) {
    case 1:
        leaf("BOOLEAN", length && c[0] ? "1" : "0", 3);
        break;
    case 2:
        leaf("Integer", mBuff2Hex(c, length, 512), 3);
        break;
    case 3:
        bitString(tree, e, c, length, depth);
        break;
    case 4:
        octetString(tree, e, c, length, depth);
        break;
    case 5:
        leaf("Null", "", 0);
        break;
    case 6:
        e.STR = "ObjectIdentifier";
        e.LICON = 2;
        e.LSTYLE01 = 3;
        e.LSTYLE04 = 3;
        objectIdentifier(e, c, length);
        add(tree, e);
        break;
    case 12:
        leaf("UTF8String", utf8ToCp1251(raw.substr(0, 511)), 3);
        break;
    case 16:
    case 17:
        e.STR = tag == 16 ? "Sequence" : "Set";
        e.LICON = 1;
        add(tree, e);
        if (id & 0x20)
            series(tree, level + 1, c, length, depth + 1);
        break;
    case 18:
        leaf("NumericString", raw, 3);
        break;
    case 19:
        leaf("PrintableString", raw, 3);
        break;
    case 22:
        leaf("IA5String", raw, 3);
        break;
    case 23: {
        std::string v;
        // Two-digit years below 50 belong to 20yy: 491231235959Z gives 31.12.2049 23:59:59, while
        // 500101000000Z gives 01.01.1950 00:00:00. Fewer than 12 bytes leave the value empty.
        if (length >= 12) {
            bool dOk = digits(c, 6), tOk = digits(c + 6, 6);
            int yy = dOk ? num(c, 2) : 0;
            v = dOk ? dateTime(yy < 50 ? 2000 + yy : 1900 + yy, num(c + 2, 2), num(c + 4, 2), c + 6,
                               tOk)
                    : dateTime(0, 0, 0, c + 6, tOk);
        }
        leaf("UTCTime", v, 3);
        break;
    }
    case 26:
        leaf("VisibleString", raw, 3);
        break;
    case 30: {
        std::u16string u;
        // Two bytes make one character, the high one first unless FBMPSTRING is set: 04 10 is
        // U+0410. An odd last byte is dropped.
        for (std::size_t i = 0; i + 1 < length; i += 2)
            u += FBMPSTRING == 0 ? static_cast<char16_t>((c[i] << 8) | c[i + 1])
                                 : static_cast<char16_t>((c[i + 1] << 8) | c[i]);
        leaf("BMPString", utf16ToCp1251(u), 3);
        break;
    }
    default:
        e.STR = std::string(unknownTypeName_) + std::to_string(id);
        e.SZDATA = mBuff2Hex(c, length, 512);
        e.LICON = 2;
        e.LSTYLE01 = 3;
        add(tree, e);
        break;
    }
    return 1 + count + static_cast<int>(length);
}

// Tries contents out without adding rows or setting stop_, so bytes that turn out not to be DER
// stay a plain value and the walk goes on. Empty contents count as well formed.
bool DerReader::wellFormed(const uint8_t* p, std::size_t n, int depth) {
    if (depth >= kMaxDepth)
        return false;
    std::size_t at = 0;
    while (at < n) {
        if (n - at < 2)
            return false;
        uint32_t length = 0;
        int count = 0;
        if (mDERGetLen(p + at + 1, n - at - 1, length, count) != 0)
            return false;
        std::size_t contents = at + 1 + static_cast<std::size_t>(count);
        if (length > n - contents)
            return false;
        if ((p[at] & 0x20) && !wellFormed(p + contents, length, depth + 1))
            return false;
        at = contents + length;
    }
    return true;
}

void DerReader::series(Queue<QDER>& tree, int level, const uint8_t* p, std::size_t length,
                       int depth) {
    std::size_t used = 0;
    while (used < length && !stop_) {
        int n = decode(tree, level, p + used, p + length, depth);
        if (n <= 0)
            break;
        used += static_cast<std::size_t>(n);
    }
}

std::string DerReader::oidName(const std::string& dotted) {
    if (!PQOID)
        return {};
    QOID probe;
    probe.SZOID = dotted;
    std::size_t at = PQOID->find(SortOrder::of<QOID>("SZOID"), probe);
    if (at == 0)
        return {};
    // The leading \x01 tells a table row with an empty name from an identifier that was not found.
    // objectIdentifier takes it off again.
    return std::string(1, '\x01') + PQOID->get(at)->SZNAME.str();
}

void DerReader::objectIdentifier(QDER& e, const uint8_t* c, std::size_t n) {
    std::string dotted;
    uint64_t v = 0;
    bool first = true;
    for (std::size_t i = 0; i < n; ++i) {
        // Each byte carries seven bits, and a set top bit means that more follow: 86 48 gives 6 *
        // 128 + 72 = 840.
        v = (v << 7) | (c[i] & 0x7F);
        if (c[i] & 0x80)
            continue;
        uint32_t arc = static_cast<uint32_t>(v);
        if (first) {
            // The first number packs two arcs as 40 * a + b, with a at most 2: 0x2A is 42 and
            // gives 1.2, 0x55 is 85 and gives 2.5.
            uint32_t a = arc < 40 ? 0 : arc < 80 ? 1 : 2;
            dotted = std::to_string(a) + "." + std::to_string(arc - a * 40);
            first = false;
        } else {
            dotted += "." + std::to_string(arc);
        }
        v = 0;
    }
    e.SZDATA = dotted;
    e.SZOID = dotted;
    std::string name = oidName(dotted);
    if (!name.empty()) {
        // bitString and contextSpecific read these to recognise the value that follows. An
        // identifier without a name leaves the earlier ones in force.
        SZOIDLAST = dotted;
        SZOBJECTIDENTIFIERLAST = dotted;
        e.SZDATA = name.substr(1) + " " + dotted;
        return;
    }
    if (unknownList.size() < 4095) {
        unknownList += "   self.pqOID.szOID  = '" + dotted +
                       "' \r\n   self.pqOID.szName = '' \r\n"
                       "   self.pqOID.szCode = '' \r\n   add(self.pqOID)\r\n\r\n";
        if (unknownList.size() > 4095)
            unknownList.resize(4095);
    }
    if (FCLIPBOARD)
        ui().setClipboard(unknownList);
}

void DerReader::bitString(Queue<QDER>& tree, QDER& e, const uint8_t* c, std::size_t n, int depth) {
    e.STR = "BitString, unused bits: " + std::to_string(n ? c[0] : 0);
    e.LICON = 2;
    e.LSTYLE01 = 3;
    // A single data byte is shown as a number without its unused bits: 07 80 gives 0x80 >> 7 = 1,
    // and 05 A0 gives 5.
    if (n == 2)
        e.SZDATA = std::to_string(c[0] < 8 ? c[1] >> c[0] : 0); // eight unused bits or more leave none
    else if (n > 1)
        e.SZDATA = mBuff2Hex(c + 1, n - 1, 512);
    std::size_t at = add(tree, e);
    if (SZOIDLAST == "2.5.29.15" && n >= 2) {
        static const std::pair<int, const char*> names[] = {
            {0x02, "Автономное подписание списка отзыва (CRL)"},
            {0x02, "Подписывание списка отзыва (CRL)"},
            {0x04, " Подписывание сертификатов"},
            {0x80, "Цифровая подпись"},
            {0x40, "Неотрекаемость"},
            {0x20, "Шифрование ключей"},
            {0x10, "Шифрование данных"},
            {0x08, "Согласование ключей"}};
        std::string v;
        for (auto [bit, name] : names)
            if (c[1] & bit)
                v += (v.empty() ? "" : ", ") + std::string(name);
        v += " (" + mBuff2Hex(c + 1, 1, 3) + ")";
        tree[at].SZDATA = v;
    }
    // The first byte counts the unused bits, so an enclosed element would begin at c[1].
    if (n > 6) {
        uint8_t j = c[1];
        uint32_t inner = 0;
        int cnt = 0;
        bool cls = (j & 0xC0) == 0 || (j & 0xC0) == 0x80;
        int t = j & 0x1F;
        // Key and signature values are bytes without structure that may look like an
        // element by chance: only contents that are elements to their last byte are opened.
        if (cls && t >= 1 && t <= 49 && mDERGetLen(c + 2, n - 2, inner, cnt) == 0 &&
            1 + cnt + static_cast<uint64_t>(inner) <= n && !(t == 6 && inner < 2) &&
            wellFormed(c + 1, n - 1, depth + 1)) {
            QDER& me = tree[at];
            me.SZDATA.clear();
            me.STR = me.STR.str() + ", encapsulates ";
            me.LSTYLE01 = 0;
            me.LICON = 1;
            series(tree, e.LLEVEL, c + 1, n - 1, depth + 1);
        }
    }
}

void DerReader::octetString(Queue<QDER>& tree, QDER& e, const uint8_t* c, std::size_t n,
                            int depth) {
    e.STR = "OctetString";
    e.SZDATA = mBuff2Hex(c, n, 512);
    e.LICON = 2;
    e.LSTYLE01 = 3;
    std::size_t at = add(tree, e);
    if (n < 2)
        return;
    uint8_t j = c[0];
    uint32_t inner = 0;
    int cnt = 0;
    bool cls = (j & 0xC0) == 0 || (j & 0xC0) == 0x80;
    int t = j & 0x1F;
    // Unlike in bitString, one element must fill the contents exactly. 03 02 05 A0 takes 1 + 1 + 2
    // = 4 bytes, so an octet string of just these four is opened and shows a bit string below it.
    if (cls && t >= 1 && t <= 49 && mDERGetLen(c + 1, n - 1, inner, cnt) == 0 &&
        1 + cnt + static_cast<uint64_t>(inner) == n && wellFormed(c, n, depth + 1)) {
        // All changes through this reference are made before series adds the children to the same
        // tree, so it need not stay valid after that.
        QDER& me = tree[at];
        me.SZDATA.clear();
        me.STR = "OctetString, encapsulates";
        me.LSTYLE01 = 0;
        me.LICON = 1;
        series(tree, e.LLEVEL, c, n, depth + 1);
    }
}

void DerReader::contextSpecific(Queue<QDER>& tree, QDER& e, uint8_t id, const uint8_t* c,
                                std::size_t n, int depth) {
    int tag = id & 0x1F;
    e.STR = "Context specific (" + std::to_string(tag) + ")";
    e.LICON = 2;
    e.LSTYLE01 = 3;
    e.SZDATA = mBuff2Hex(c, n, 512);
    std::size_t at = add(tree, e);
    if (id & 0x20) {
        QDER& me = tree[at];
        me.SZDATA.clear();
        me.STR = me.STR.str() + ", Constructed";
        me.LSTYLE01 = 0;
        me.LICON = 1;
        series(tree, e.LLEVEL, c, n, depth + 1);
        return;
    }
    // Without the constructed bit, tags 2 and 5 are opened only when a well-formed sequence starts
    // there; otherwise the hex stays. Tag 6 is shown as plain text.
    if ((tag == 2 || tag == 5) && n > 0 && c[0] == 0x30 && wellFormed(c, n, depth + 1)) {
        QDER& me = tree[at];
        me.SZDATA.clear();
        me.LSTYLE01 = 0;
        me.LICON = 1;
        series(tree, e.LLEVEL, c, n, depth + 1);
    } else if (tag == 6) {
        tree[at].SZDATA = std::string(reinterpret_cast<const char*>(c), n);
    }
    if (SZOBJECTIDENTIFIERLAST == "2.5.29.16" && n >= 14 && !stop_) {
        bool dOk = digits(c, 8), tOk = digits(c + 8, 6);
        std::string v = dOk ? dateTime(num(c, 4), num(c + 4, 2), num(c + 6, 2), c + 8, tOk)
                            : dateTime(0, 0, 0, c + 8, tOk);
        if (n >= 15)
            v += static_cast<char>(c[14]);
        tree[at].SZDATA = v;
    }
}

} // namespace tq
