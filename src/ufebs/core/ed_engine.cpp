#include "ufebs/core/ed_engine.h"

#include "common/tqxml.h"
#include "platform/clock.h"
#include "platform/number_text.h"
#include "platform/text_trim.h"
#include "ufebs/core/ed_identifiers.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ed_value_text.h"
#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tq {

namespace {

char* at(void* rec, std::size_t off) {
    return static_cast<char*>(rec) + off;
}
const char* at(const void* rec, std::size_t off) {
    return static_cast<const char*>(rec) + off;
}
int32_t& i32(void* rec, std::size_t off) {
    return *reinterpret_cast<int32_t*>(at(rec, off));
}
int32_t i32(const void* rec, std::size_t off) {
    int32_t v;
    std::memcpy(&v, at(rec, off), sizeof v);
    return v;
}
edsum& sum(void* rec, std::size_t off) {
    return *reinterpret_cast<edsum*>(at(rec, off));
}
const edsum& sum(const void* rec, std::size_t off) {
    return *reinterpret_cast<const edsum*>(at(rec, off));
}

// Returns the bytes of the value stored. `cleared`: the member is all zero bytes already.
[[gnu::always_inline]] inline std::size_t setText(void* rec, const EdField& f, std::string_view v,
                                                  bool cleared = false) {
    if (f.cap == 0)
        return 0;
    char* p = at(rec, f.offset);
    const std::size_t n = std::min(v.size(), f.cap - 1);
    if (cleared) {
        copyShort(p, v.data(), n);
        return n;
    }
    if (n) // an empty value's data may be null
        std::memcpy(p, v.data(), n);
    std::memset(p + n, 0, f.cap - n);
    return n;
}

bool twoDigits(std::string_view s, std::size_t i, int& v) {
    if (i + 2 > s.size() || s[i] < '0' || s[i] > '9' || s[i + 1] < '0' || s[i + 1] > '9')
        return false;
    v = (s[i] - '0') * 10 + (s[i + 1] - '0');
    return true;
}

// A value without the blanks around it (most have none: then nothing is searched).
std::string_view unblanked(std::string_view s) {
    if (s.empty() || (!edXmlBlank(s.front()) && !edXmlBlank(s.back())))
        return s;
    return trim(s, " \t\r\n");
}

// Kopecks as the XML carries them: the text read as a number; text that is no number gives 0.
int64_t kopecks(std::string_view s) {
    s = unblanked(s);
    int64_t v = 0;
    bool neg = false;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        neg = s[i++] == '-';
    std::size_t digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 18; ++i, ++digits)
        v = v * 10 + (s[i] - '0');
    if (digits == 0)
        return 0;
    return neg ? -v : v;
}

// A value's text as XML reads it: in an attribute every raw line break or tab is one blank (a
// CR LF pair one blank too), in an element a CR LF pair or a lone CR is one LF. What a character
// reference stands for is decoded after this, so "&#13;&#10;" keeps both characters. The record,
// the protection-code text built from it and any other XML reader then hold the same value.
std::string_view xmlValue(std::string_view raw, bool attribute, std::string& work) {
    if (raw.find_first_of(attribute ? "\r\n\t" : "\r") == std::string_view::npos)
        return raw;
    work.clear();
    work.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r') {
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
            work += attribute ? ' ' : '\n';
        } else if (attribute && (c == '\n' || c == '\t')) {
            work += ' ';
        } else {
            work += c;
        }
    }
    return work;
}

// Whether a value of the row is of its identifier type: by the rule the caller found for the
// row, or by its name.
[[gnu::always_inline]] inline bool identifierOk(const EdField& f, const EdValueRead* how,
                                                std::string_view v) {
    if (how && how->identifierRule == 0)
        return true; // most rows: no identifier
    return how && how->identifierRule >= 0 ? edIdentifierReadsBy(how->identifierRule, v)
                                           : edIdentifierReads(f.xml, v);
}

bool readValueFully(cUFEBC& u, const EdField& f, void* rec, const tqXML& q, std::size_t pos,
                    EdValueRead* how, std::string_view whole);

// Whether `v` is one of the codes of `list` ("1|2").
bool closedListHolds(const char* list, std::string_view v) {
    std::string_view rest(list);
    while (true) {
        const std::size_t bar = rest.find('|');
        if (rest.substr(0, bar) == v)
            return true;
        if (bar == std::string_view::npos)
            return false;
        rest.remove_prefix(bar + 1);
    }
}

// False when the text is not a value of the row's kind (edValueReads), when a text does not fit
// its member whole, or when an identifier is not of its type (edIdentifierReads).
// `how` (when given): whether the row's name may be an identifier, and the bytes a text stored.
[[gnu::flatten]] bool readValue(cUFEBC& u, const EdField& f, void* rec, const tqXML& q, std::size_t pos,
               EdValueRead* how = nullptr) {
    const tqXMLEntry e = q[pos];
    const std::string_view whole = e.value();
    // A code of a closed list that is none of its codes is no value the message may carry.
    if (f.codes != nullptr) [[unlikely]]
        if (!closedListHolds(f.codes, unblanked(whole)))
            return false;
    // An attribute's text is held to the schemas: their characters, and the length and list
    // its name has wherever it stands.
    if (f.kind == EdKind::Text && q.kind(pos) == XmlKind::Attribute &&
        (f.schema != nullptr || !edSchemaCharacters(whole)))
        if (const std::string why = edSchemaValueFault(f.schema, whole); !why.empty()) {
            u.mXML_Log(1, "Поле " + std::string(f.xml) + ": " + why);
            return false;
        }
    auto identifierReads = [&](std::string_view v) { return identifierOk(f, how, v); };
    // Most values are read with one look at their text: a text with nothing to convert, a number
    // or an amount of digits alone, a date as messages write it (its text whole in DATA, no
    // blanks around it). What edValueReads and the conversion below take of such a text is taken
    // at once; any other text goes the general way.
    // Texts, the most values, are asked for first.
    if (f.kind == EdKind::Text) [[likely]] {
        if (f.cap != 0 && !edMayNeedWork(whole)) {
            // An attribute longer than its member would be kept cut: another value than the
            // message's (see below).
            const bool attribute = q.kind(pos) == XmlKind::Attribute;
            if ((whole.size() > f.cap - 1 && !(f.flags & EDF_NOWRITE) && attribute) ||
                (attribute && f.most != 0 && whole.size() > f.most) || !identifierReads(whole))
                return false;
            const std::size_t n = setText(rec, f, whole, how && how->cleared);
            if (how)
                how->textLen = n;
            return true;
        }
        return readValueFully(u, f, rec, q, pos, how, whole);
    }
    switch (f.kind) {
    case EdKind::Whole:
    case EdKind::Amount: {
        uint64_t v = 0;
        if (!edDigitsValue(whole, f.kind == EdKind::Whole ? 10 : 18, v))
            break;
        if (f.kind == EdKind::Amount) {
            sum(rec, f.offset).v = static_cast<int64_t>(v);
            return true;
        }
        if (v > INT32_MAX || !identifierReads(whole))
            return false;
        i32(rec, f.offset) = static_cast<int32_t>(v);
        return true;
    }
    case EdKind::Date:
        if (!whole.empty() && !edXmlBlank(whole.front()) && !edXmlBlank(whole.back())) {
            const std::string_view data = e.DATA();
            if (data.data() == whole.data() && data.size() == whole.size()) {
                const int32_t d = edParseDate(whole);
                if (d == 0)
                    return false;
                i32(rec, f.offset) = d;
                return true;
            }
        }
        break;
    default:
        break;
    }
    return readValueFully(u, f, rec, q, pos, how, whole);
}

// readValue the general way (apart: the texts it may build cost the way of most values nothing).
[[gnu::noinline]] bool readValueFully(cUFEBC& u, const EdField& f, void* rec, const tqXML& q,
                                      std::size_t pos, EdValueRead* how, std::string_view whole) {
    const tqXMLEntry e = q[pos];
    auto identifierReads = [&](std::string_view v) { return identifierOk(f, how, v); };
    // Any text is a text: only the other kinds are checked.
    const bool reads =
        f.kind == EdKind::Text || f.kind == EdKind::Xmlns || edValueReads(f.kind, whole);
    // A number, date, time or amount that does not read is never stored as one: the field
    // keeps its cleared value and the caller reports the text.
    if (!reads && f.kind != EdKind::Text && f.kind != EdKind::TextNum && f.kind != EdKind::Xmlns)
        return false;
    switch (f.kind) {
    case EdKind::Text:
    case EdKind::TextNum: {
        // One pass over the text tells what it needs: most values need nothing.
        const std::string_view text = whole;
        const bool attribute = q.kind(pos) == XmlKind::Attribute;
        bool cr = false, lf = false, tab = false, amp = false;
        if (edMayNeedWork(text)) {
            for (const char c : text) {
                cr |= c == '\r';
                lf |= c == '\n';
                tab |= c == '\t';
                amp |= c == '&';
            }
        }
        std::string work;
        // Line breaks and tabs of an attribute become blanks, a CR of an element an LF.
        const std::string_view raw =
            (cr || (attribute && (lf || tab))) ? xmlValue(text, attribute, work) : text;
        const bool decode = !(f.flags & EDF_RAW) && amp;
        const bool strip = (f.flags & EDF_CRLF) && !attribute && (cr || lf);
        std::string v;
        std::string_view value = raw;
        if (decode || strip) {
            v = decode ? cUFEBC::decodeEntities(raw) : std::string(raw);
            // A line break written as a character reference ("&#13;&#10;") is one all the same.
            if (f.flags & EDF_CRLF)
                cUFEBC::mStripCRLF(v);
            value = v;
        }
        // A row without a member is read by its type's own code (a payload decoded apart).
        if (f.cap == 0)
            break;
        // An attribute longer than its member would be kept cut: another value than the
        // message's. A longer element text is a description whose head the record keeps for the
        // lists; the types that show it keep it whole besides.
        if ((attribute && value.size() > f.cap - 1 && !(f.flags & EDF_NOWRITE)) ||
            (attribute && f.most != 0 && value.size() > f.most) || !identifierReads(value))
            return false;
        const std::size_t n = setText(rec, f, value, how && how->cleared);
        if (how)
            how->textLen = n;
        break;
    }
    case EdKind::Whole:
        if (!identifierReads(unblanked(whole)))
            return false;
        i32(rec, f.offset) = edParseWhole(e.DATA());
        break;
    case EdKind::Byte: {
        if (!identifierReads(unblanked(whole)))
            return false;
        const int32_t v = edParseWhole(e.DATA());
        // Kept as it stands when it fits; an out-of-range value must not wrap into a valid one.
        *reinterpret_cast<uint8_t*>(at(rec, f.offset)) = static_cast<uint8_t>(v < 0     ? 255
                                                                              : v > 255 ? 255
                                                                                        : v);
        break;
    }
    case EdKind::Date:
        i32(rec, f.offset) = u.mDeformatDT(e.DATA(), 1);
        break;
    case EdKind::Time:
        i32(rec, f.offset) = u.mDeformatDT(e.DATA(), 4);
        break;
    case EdKind::TimeShift:
        i32(rec, f.offset) = u.mDeformatDT(e.DATA(), 2);
        break;
    case EdKind::Amount:
        sum(rec, f.offset).v = kopecks(e.DATA());
        break;
    case EdKind::Decimal:
        if (!sum(rec, f.offset).setText(unblanked(e.DATA())))
            sum(rec, f.offset).v = 0;
        break;
    case EdKind::Xmlns: {
        const std::size_t n = setText(rec, f, e.DATA(), how && how->cleared);
        if (how)
            how->textLen = n;
        break;
    }
    default:
        break;
    }
    return reads;
}

// A whole number with an optional sign, within [lo, hi].
bool wholeIn(std::string_view s, int64_t lo, int64_t hi) {
    bool neg = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        neg = s[0] == '-';
        s.remove_prefix(1);
    }
    if (!digitsOnly(s))
        return false;
    s.remove_prefix(std::min(s.find_first_not_of('0'), s.size()));
    if (s.size() > 10)
        return false;
    int64_t v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    if (neg)
        v = -v;
    return v >= lo && v <= hi;
}

} // namespace

bool edNextEntry(const tqXML& q, std::size_t& pos, int level) {
    ++pos;
    if (!q.has(pos))
        return false;
    if (q.level(pos) <= level) {
        --pos;
        return false;
    }
    return true;
}

bool edReadValue(cUFEBC& u, const EdField& f, void* rec, const tqXML& q, std::size_t pos,
                 EdValueRead& how) {
    how.textLen = 0;
    return readValue(u, f, rec, q, pos, &how);
}

bool EdTable::hasChildElements() const {
    for (const EdField& f : fields)
        if (f.form == EdForm::Elem && !(f.flags & EDF_NOWRITE))
            return true;
    return false;
}

bool edValueReads(EdKind kind, std::string_view text) {
    const std::string_view s = unblanked(text);
    if (s.empty())
        return true;
    switch (kind) {
    case EdKind::Whole:
    case EdKind::TextNum:
        // No number of a message is negative: a sign there is damage, not a value.
        return wholeIn(s, 0, INT32_MAX);
    case EdKind::Byte:
        return wholeIn(s, 0, 255);
    case EdKind::Amount:
        // Kopecks fit 18 digits; a sign, a point or an exponent is no amount of a message.
        return digitsOnly(s) && s.size() <= 18;
    case EdKind::Decimal: {
        int64_t v = 0;
        return parseScaled(s, 2, v);
    }
    case EdKind::Date:
        return edParseDate(s) != 0;
    case EdKind::Time:
    case EdKind::TimeShift:
        return edParseTime(s) != 0;
    default:
        return true;
    }
}

int32_t edParseWhole(std::string_view s) {
    s = unblanked(s);
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        neg = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > 0x7fffffffLL)
            return 0; // too large to be any field's number
    }
    return static_cast<int32_t>(neg ? -v : v);
}

int32_t edParseDate(std::string_view s) {
    if (s.size() < 10 || s[4] != '-' || s[7] != '-')
        return 0;
    int c, y, m, d;
    if (!twoDigits(s, 0, c) || !twoDigits(s, 2, y) || !twoDigits(s, 5, m) || !twoDigits(s, 8, d))
        return 0;
    return dateFromYmd(c * 100 + y, m, d);
}

int32_t edParseTime(std::string_view s) {
    int h, m, sec;
    if (s.size() < 8 || s[2] != ':' || s[5] != ':' || !twoDigits(s, 0, h) || !twoDigits(s, 3, m) ||
        !twoDigits(s, 6, sec) || h > 23 || m > 59 || sec > 59)
        return 0;
    return clockFromHms(h, m, sec);
}

namespace {
// Digits by hand: a packet writes three dates a message.
void put2(char* p, int v) {
    p[0] = static_cast<char>('0' + (v / 10) % 10);
    p[1] = static_cast<char>('0' + v % 10);
}
} // namespace

std::string edDateText(int32_t date) {
    if (date <= 0)
        return {};
    const Ymd d = ymdFromDate(date);
    char b[10];
    put2(b, d.year / 100);
    put2(b + 2, d.year % 100);
    b[4] = '-';
    put2(b + 5, d.month);
    b[7] = '-';
    put2(b + 8, d.day);
    return std::string(b, 10);
}

std::string edTimeText(int32_t time) {
    if (time <= 0)
        return {};
    const Hms t = hmsFromClock(time);
    char b[8];
    put2(b, t.hour);
    b[2] = ':';
    put2(b + 3, t.minute);
    b[5] = ':';
    put2(b + 6, t.second);
    return std::string(b, 8);
}

namespace {

// The entries named `name` one level below `level` from pos to the end of that subtree: the
// room a list is given before its first entry, so a directory of thousands of large entries is
// never moved to grow.
std::size_t siblingsNamed(const tqXML& q, std::size_t pos, int level, std::string_view name) {
    std::size_t n = 0;
    for (std::size_t p = pos; q.has(p); ++p) {
        const int lv = q.level(p);
        if (lv <= level)
            break;
        if (lv == level + 1 && q.name(p) == name)
            ++n;
    }
    return n;
}

int readRecord(cUFEBC& u, const EdTable& t, void* rec, tqXML& q, std::size_t& pos, int32_t fileId,
               bool cleared);

} // namespace

namespace {
// The record the next edRead on this thread finds cleared (EdReadCleared).
thread_local void* gClearedRecord = nullptr;
} // namespace

EdReadCleared::EdReadCleared(void* rec) {
    gClearedRecord = rec;
}
EdReadCleared::~EdReadCleared() {
    gClearedRecord = nullptr;
}

int edRead(cUFEBC& u, const EdTable& t, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
    const bool cleared = rec && rec == gClearedRecord;
    if (cleared)
        gClearedRecord = nullptr;
    return readRecord(u, t, rec, q, pos, fileId, cleared);
}

namespace {

int readRecord(cUFEBC& u, const EdTable& t, void* rec, tqXML& q, std::size_t& pos, int32_t fileId,
               bool cleared) {
    const std::string_view N = t.name;
    if (!t.noTrace)
        u.mXML_Trace(N, 5);
    if (!cleared)
        t.clear(rec);
    if (t.fileIdOffset >= 0)
        i32(rec, static_cast<std::size_t>(t.fileIdOffset)) = fileId;
    if (!q.has(pos))
        return -1;
    const std::string_view root = q.name(pos);
    bool ok = root == N;
    for (const std::string& a : t.alsoRoots)
        ok = ok || root == a;
    if (!ok) {
        u.mXML_AddError(N, 2, root);
        return -2;
    }
    const int L = q.level(pos);
    if (t.markRoot)
        q.setLevel(pos, -L);
    bool damaged = false;
    const std::size_t F = t.fields.size();
    const bool unique = t.uniqueNamesOf == F;
    std::size_t next = 0;
    uint64_t blocksRead = 0; // the rows (below 64) whose block was read into this record
    // The rows that took an item: a row that holds one value met a second time would keep one
    // of two values, and which one is a guess (the protection code may cover the other).
    // Kept in a word for tables of up to 64 rows (all but a few), with no allocation a record.
    uint64_t takenBits = 0;
    std::vector<bool> takenMore(F > 64 ? F : 0, false);
    auto isTaken = [&](std::size_t i) {
        return F > 64 ? static_cast<bool>(takenMore[i]) : ((takenBits >> i) & 1u) != 0;
    };
    auto take = [&](std::size_t i) {
        if (F > 64)
            takenMore[i] = true;
        else
            takenBits |= uint64_t(1) << i;
    };
    while (edNextEntry(q, pos, L)) {
        const int lv = q.level(pos);
        const std::string_view nm = q.name(pos);
        if (lv > L + 1) {
            // Below a child that no row took: reported, never stored into the record.
            u.mXML_AddError(N, 1, nm);
            continue;
        }
        bool hit = false;
        // Items mostly come in the rows' order: with names unique to one row each, the search
        // starts after the last row that took an item and ends at the first row named.
        for (std::size_t k = 0; k < F; ++k) {
            std::size_t i = unique ? next + k : k;
            if (i >= F)
                i -= F;
            const EdField& f = t.fields[i];
            if ((f.flags & EDF_NOREAD) || !edNameIs(f, nm))
                continue;
            hit = true;
            if (unique)
                next = i + 1 < F ? i + 1 : 0;
            // A prefixed declaration ("xmlns:dsig") names another namespace than the
            // element's own: never the row's value; reported where the type says so.
            if (f.kind == EdKind::Xmlns && !q.prefix(pos).empty()) {
                if (f.flags & EDF_PREFIXED)
                    u.mXML_AddError(N, 1, "xmlns:" + std::string(q.prefix(pos)));
                break;
            }
            // Namespace declarations share their entry name ("xmlns", "xmlns:dsig"): they are
            // no repeated value; nor are the embedded messages a hook takes one by one.
            const bool repeats = f.kind == EdKind::List || f.kind == EdKind::Xmlns ||
                                 nm == "xmlns" || (f.kind == EdKind::Any && f.after);
            if (!repeats) {
                if (isTaken(i)) {
                    damaged = true;
                    u.mXML_Log(1, "Обработка " + std::string(N) + ". Повторяется \"" +
                                      std::string(nm) + "\": сообщение неоднозначно");
                    if (f.kind == EdKind::Block || f.kind == EdKind::SigValue ||
                        f.kind == EdKind::Any || f.kind == EdKind::SigText)
                        pos = q.subtreeEnd(pos);
                    break;
                }
                take(i);
            }
            if (f.kind == EdKind::Block) {
                // A block met for the first time in a record made cleared is clear still.
                const bool fresh = cleared && i < 64 && !((blocksRead >> i) & 1u);
                if (i < 64)
                    blocksRead |= uint64_t(1) << i;
                damaged |=
                    readRecord(u, *f.nested, at(rec, f.offset), q, pos, 0, fresh) == kEdBadValue;
            } else if (f.kind == EdKind::List) {
                // Read in place at the list's end; an entry whose key is empty is dropped.
                void* vec = at(rec, f.offset);
                const std::size_t expected =
                    f.list->capacity(vec) == 0 ? siblingsNamed(q, pos, L, nm) : 0;
                void* e = f.list->emplace(vec, expected);
                damaged |= readRecord(u, *f.nested, e, q, pos, 0, true) == kEdBadValue;
                if (f.when && !f.when(e))
                    f.list->popBack(vec);
            } else if (f.kind == EdKind::Any) {
                EdAny& a = *reinterpret_cast<EdAny*>(at(rec, f.offset));
                a = edRegistry().make(f.xml);
                // A type nobody registered a reader for: its entries are reported below.
                const int r = a ? edRegistry().read(u, a, q, pos, fileId) : UFEBS_NOT_AVAILABLE;
                if (r == UFEBS_NOT_AVAILABLE) {
                    a = EdAny{};
                    u.mXML_AddError(N, 1, nm);
                    continue;
                }
                damaged |= r == kEdBadValue;
            } else if (f.kind == EdKind::SigValue) {
                damaged |= u.mXML_gSigValue(*reinterpret_cast<gSigValue*>(at(rec, f.offset)), q,
                                            pos) == kEdBadValue;
            } else if (f.kind == EdKind::SigText) {
                u.mXML_gSigValueStr(static_cast<char*>(at(rec, f.offset)), f.cap, q, pos);
            } else if (!readValue(u, f, rec, q, pos)) {
                damaged = true;
                u.mXML_Log(1, "Обработка " + std::string(N) + ". Неверное значение \"" +
                                  std::string(nm) + "\": \"" + edShownValue(q[pos].value()) + "\"");
            }
            if (f.after)
                f.after(u, rec);
            if (f.kind == EdKind::Block || f.kind == EdKind::List || f.kind == EdKind::SigValue ||
                f.kind == EdKind::Any || f.kind == EdKind::SigText || unique)
                break;
        }
        if (!hit)
            u.mXML_AddError(N, 1, nm);
    }
    if (t.afterAll)
        t.afterAll(u, rec);
    return damaged ? kEdBadValue : 0;
}

} // namespace

const EdField* edFieldAt(const EdTable& t, const void* rec, std::string_view path,
                         const void** base) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const EdField& f : t.fields) {
        // The first letter sorts out most fields without measuring their labels.
        if ((head.empty() ? '\0' : head.front()) != f.label[0] || head != f.label)
            continue;
        if (slash == std::string_view::npos) {
            *base = rec;
            return &f;
        }
        if (f.kind == EdKind::Block)
            return edFieldAt(*f.nested, at(rec, f.offset), path.substr(slash + 1), base);
    }
    return nullptr;
}

namespace {

// Bytes XML never carries, raw or as a reference: no message may hold them.
bool hasForbiddenControl(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\r' && b != '\n';
    });
}

// Whether a text is a value the row may hold: it fits whole, carries nothing XML forbids and,
// for an identifier, is of its type.
bool textFits(const EdField& f, std::string_view text) {
    return f.cap != 0 && text.size() <= f.cap - 1 && !hasForbiddenControl(text) &&
           edIdentifierReads(f.xml, text);
}

// Whether a stored number is one the row may hold (what the reader would take back).
bool wholeFits(const EdField& f, int64_t v) {
    return v >= 0 && edIdentifierReads(f.xml, v == 0 ? std::string_view() : std::to_string(v));
}

constexpr int64_t kMaxKopecks = 999999999999999999LL; // 18 digits

std::string badValueIn(const EdTable& t, const void* rec, const std::string& prefix) {
    for (const EdField& f : t.fields) {
        if (f.flags & (EDF_NOREAD | EDF_NOWRITE))
            continue;
        const std::string path = prefix + f.xml;
        switch (f.kind) {
        case EdKind::Text:
        case EdKind::TextNum:
            if (!textFits(f, edText(rec, f)) ||
                (f.kind == EdKind::TextNum && !edValueReads(f.kind, edText(rec, f))))
                return path;
            break;
        case EdKind::Whole:
            if (!wholeFits(f, i32(rec, f.offset)))
                return path;
            break;
        case EdKind::Date:
        case EdKind::Time:
            if (i32(rec, f.offset) < 0)
                return path;
            break;
        case EdKind::Amount:
            if (sum(rec, f.offset).v < 0 || sum(rec, f.offset).v > kMaxKopecks)
                return path;
            break;
        case EdKind::Block:
            if (std::string p = badValueIn(*f.nested, at(rec, f.offset), path + "/"); !p.empty())
                return p;
            break;
        case EdKind::List: {
            const void* vec = at(rec, f.offset);
            for (std::size_t i = 0; i < f.list->count(vec); ++i)
                if (std::string p = badValueIn(*f.nested, f.list->at(vec, i), path + "/");
                    !p.empty())
                    return p;
            break;
        }
        default:
            break;
        }
    }
    return {};
}

} // namespace

std::string edBadValue(const EdTable& t, const void* rec) {
    return badValueIn(t, rec, {});
}

bool edSetValue(const EdTable& t, void* rec, std::string_view path, std::string_view text) {
    const void* base = nullptr;
    const EdField* f = edFieldAt(t, rec, path, &base);
    if (!f)
        return false;
    // The path walked the caller's own (mutable) record.
    void* r = const_cast<void*>(base);
    // A value is taken only as a reader would take it from a message: a creation never holds
    // what no message may carry.
    switch (f->kind) {
    case EdKind::Text:
    case EdKind::TextNum:
    case EdKind::Xmlns:
        // A text the program derives for its own windows is cut to its member as ever.
        if (f->flags & EDF_NOREAD) {
            if (f->cap == 0)
                return false;
            setText(r, *f, text);
            return true;
        }
        if (!textFits(*f, text) || (f->kind == EdKind::TextNum && !edValueReads(f->kind, text)))
            return false;
        setText(r, *f, text);
        return true;
    case EdKind::Whole: {
        const std::string_view s = trim(text, " ");
        if (!edValueReads(EdKind::Whole, s) || !edIdentifierReads(f->xml, s == "0" ? "" : s))
            return false;
        i32(r, f->offset) = edParseWhole(s);
        return true;
    }
    case EdKind::Date:
    case EdKind::Time:
        // Day numbers and clock readings, as whole numbers.
        if (!edValueReads(EdKind::Whole, trim(text, " ")))
            return false;
        i32(r, f->offset) = edParseWhole(text);
        return true;
    case EdKind::Amount:
        if (!edValueReads(EdKind::Amount, text))
            return false;
        sum(r, f->offset).v = kopecks(text);
        return true;
    case EdKind::Decimal:
        return sum(r, f->offset).setText(text);
    default:
        return false;
    }
}

bool edSetValue(const EdAny& a, std::string_view path, std::string_view text) {
    return a && a.type->table && edSetValue(*a.type->table, a.rec.get(), path, text);
}

void edSetRef(const EdAny& a, std::string_view block, int32_t no, int32_t date,
              std::string_view author) {
    const std::string b(block);
    edSetValue(a, b + "/EDNO", std::to_string(no));
    edSetValue(a, b + "/EDDATE", std::to_string(date));
    edSetValue(a, b + "/EDAUTHOR", author);
}

std::string edValueText(const EdTable& t, const void* rec, std::string_view path) {
    const void* base = nullptr;
    const EdField* f = edFieldAt(t, rec, path, &base);
    if (!f)
        return {};
    switch (f->kind) {
    case EdKind::Text:
    case EdKind::TextNum:
    case EdKind::Xmlns:
    case EdKind::SigText:
        return std::string(edText(base, *f));
    case EdKind::Whole:
    case EdKind::Date:
    case EdKind::Time:
    case EdKind::TimeShift:
        return std::to_string(i32(base, f->offset));
    case EdKind::Byte:
        return std::to_string(*reinterpret_cast<const uint8_t*>(at(base, f->offset)));
    case EdKind::Amount:
        return std::to_string(sum(base, f->offset).v);
    case EdKind::Decimal:
        return sum(base, f->offset).text();
    default:
        return {};
    }
}

void edReadAttrs(cUFEBC& u, const EdTable& t, void* rec, const tqXML& q, std::size_t pos) {
    if (!q.has(pos))
        return;
    const int L = q.level(pos);
    for (std::size_t p = pos + 1; q.has(p) && q.level(p) > L; ++p) {
        if (q.level(p) != L + 1 || q.kind(p) != XmlKind::Attribute)
            continue;
        for (const EdField& f : t.fields)
            if (f.form == EdForm::Attr && !(f.flags & EDF_NOREAD) && edNameIs(f, q.name(p)))
                readValue(u, f, rec, q, p);
    }
}

void edWriteAttrs(cUFEBC& u, const EdTable& t, const void* rec, std::string& buf) {
    for (const EdField& f : t.fields) {
        if (f.form != EdForm::Attr || (f.flags & EDF_NOWRITE) || f.kind == EdKind::Xmlns)
            continue;
        if (f.when && !f.when(rec))
            continue;
        const int force = (f.flags & EDF_FORCED) ? 1 : 0;
        switch (f.kind) {
        case EdKind::Text: {
            const std::string_view v = edText(rec, f);
            if (!force && allBlanks(v))
                break;
            u.mED_Attr_Str(buf, force, v, f.xml);
            break;
        }
        case EdKind::TextNum:
            u.mED_Attr_Long(buf, force, edParseWhole(edText(rec, f)), f.xml);
            break;
        case EdKind::Whole:
            u.mED_Attr_Long(buf, force, i32(rec, f.offset), f.xml);
            break;
        case EdKind::Byte:
            u.mED_Attr_Long(buf, force, *reinterpret_cast<const uint8_t*>(at(rec, f.offset)),
                            f.xml);
            break;
        case EdKind::Date:
            u.mED_Attr_Date(buf, force, i32(rec, f.offset), f.xml);
            break;
        case EdKind::Time:
        case EdKind::TimeShift:
            u.mED_Attr_Time(buf, force, i32(rec, f.offset), f.xml);
            break;
        case EdKind::Amount:
            u.mED_Attr_Sum(buf, force, sum(rec, f.offset), f.xml);
            break;
        case EdKind::Decimal:
            if (force || sum(rec, f.offset).v != 0)
                u.mED_Attr_Str(buf, 1, sum(rec, f.offset).text(), f.xml);
            break;
        default:
            break;
        }
    }
}

void edWriteChildren(cUFEBC& u, const EdTable& t, const void* rec, std::string& buf, int level) {
    for (const EdField& f : t.fields) {
        if (f.form != EdForm::Elem || (f.flags & EDF_NOWRITE))
            continue;
        const int force = (f.flags & EDF_FORCED) ? 1 : 0;
        switch (f.kind) {
        case EdKind::Block:
            if (f.when && !f.when(rec))
                break;
            edWriteBlock(u, *f.nested, at(rec, f.offset), buf, level + 2, f.xml);
            break;
        case EdKind::List: {
            const void* vec = at(rec, f.offset);
            for (std::size_t i = 0; i < f.list->count(vec); ++i) {
                const void* e = f.list->at(vec, i);
                if (!f.when || f.when(e))
                    edWriteBlock(u, *f.nested, e, buf, level + 2, f.xml);
            }
            break;
        }
        case EdKind::SigValue:
            if (!f.when || f.when(rec)) {
                gSigValue g = *reinterpret_cast<const gSigValue*>(at(rec, f.offset));
                u.mED_SigValue(buf, g, level);
            }
            break;
        case EdKind::Text:
            if (f.when && !f.when(rec))
                break;
            if (!force && allBlanks(edText(rec, f)))
                break;
            u.mED_Str(buf, level, 1, edText(rec, f), f.xml);
            break;
        case EdKind::Time:
        case EdKind::TimeShift:
            if (f.when && !f.when(rec))
                break;
            u.mED_Str(buf, level, force, edTimeText(i32(rec, f.offset)), f.xml);
            break;
        case EdKind::Whole:
            if (f.when && !f.when(rec))
                break;
            if (force || i32(rec, f.offset) != 0)
                u.mED_Str(buf, level, 1, std::to_string(i32(rec, f.offset)), f.xml);
            break;
        default:
            break;
        }
    }
}

void edWriteElement(cUFEBC& u, const EdTable& t, const void* rec, std::string& buf, int level,
                    const char* name) {
    const std::string_view n = name ? name : t.name;
    u.mED_ChildBegin(buf, level, n);
    edWriteAttrs(u, t, rec, buf);
    if (!t.hasChildElements()) {
        u.mED_ChildEndEmpty(buf, n);
        return;
    }
    u.mED_TagClose(buf);
    edWriteChildren(u, t, rec, buf, level);
    u.mED_ChildEnd(buf, level, n);
}

void edWriteBlock(cUFEBC& u, const EdTable& t, const void* rec, std::string& buf, int level,
                  const char* name) {
    if (t.omit && t.omit(rec))
        return;
    edWriteElement(u, t, rec, buf, level, name);
}

void edWriteMessage(cUFEBC& u, const EdTable& t, const void* rec, std::string& buf, int level,
                    const char* name, bool endAtLevel) {
    const std::string_view n = name ? name : t.name;
    cstring<31> ns("urn:cbr-ru:ed:v2.0");
    u.mED_Begin(buf, level, ns.data(), ns.capacity, n);
    edWriteAttrs(u, t, rec, buf);
    u.mED_TagClose(buf);
    edWriteChildren(u, t, rec, buf, level);
    if (endAtLevel)
        u.mED_ChildEnd(buf, level, n);
    else
        u.mED_End(buf, n);
    if (level == 0)
        u.mED_XMLDecl(buf);
}

void edView(const EdTable& t, const void* rec, std::string& out, const std::string& prefix) {
    for (const EdField& f : t.fields) {
        // The namespace is the message's envelope, not its data (a packet's items inherit it).
        if (f.kind == EdKind::Xmlns)
            continue;
        const std::string path = prefix + (f.flags & EDF_NOREAD ? f.label : f.xml);
        std::string v;
        switch (f.kind) {
        case EdKind::Block:
            edView(*f.nested, at(rec, f.offset), out, path + "/");
            continue;
        case EdKind::List: {
            const void* vec = at(rec, f.offset);
            for (std::size_t i = 0; i < f.list->count(vec); ++i)
                edView(*f.nested, f.list->at(vec, i), out,
                       path + "[" + std::to_string(i + 1) + "]/");
            continue;
        }
        case EdKind::Any: {
            const EdAny& a = *reinterpret_cast<const EdAny*>(at(rec, f.offset));
            if (a && a.type->table)
                edView(*a.type->table, a.rec.get(), out, prefix + a.type->name + "/");
            continue;
        }
        case EdKind::SigValue: {
            const auto& g = *reinterpret_cast<const gSigValue*>(at(rec, f.offset));
            if (!g.SZDATA.empty())
                out += path + "=" + g.SZDATA.str() + "\n";
            if (!g.XMLNS.empty())
                out += path + "/xmlns=" + g.XMLNS.str() + "\n";
            continue;
        }
        case EdKind::Text:
        case EdKind::TextNum:
        case EdKind::Xmlns:
        case EdKind::SigText:
            v = edText(rec, f);
            break;
        case EdKind::Whole:
            if (i32(rec, f.offset))
                v = std::to_string(i32(rec, f.offset));
            break;
        case EdKind::Byte:
            if (*reinterpret_cast<const uint8_t*>(at(rec, f.offset)))
                v = std::to_string(*reinterpret_cast<const uint8_t*>(at(rec, f.offset)));
            break;
        case EdKind::Date:
            v = edDateText(i32(rec, f.offset));
            break;
        case EdKind::Time:
        case EdKind::TimeShift:
            v = edTimeText(i32(rec, f.offset));
            break;
        case EdKind::Amount:
        case EdKind::Decimal:
            if (sum(rec, f.offset).v)
                v = sum(rec, f.offset).text();
            break;
        }
        if (v.empty())
            continue;
        // Every value on one line, whatever breaks it holds.
        for (char& c : v)
            if (c == '\r' || c == '\n')
                c = ' ';
        out += path;
        if (f.kind == EdKind::TimeShift)
            out += "(shifted)";
        out += "=" + v + "\n";
    }
}

} // namespace tq
