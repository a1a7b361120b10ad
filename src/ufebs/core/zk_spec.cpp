#include "ufebs/core/zk_spec.h"

#include "common/xml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/decimal.h"
#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tq {

// The text builder's own pieces, apart from the other files of the library.
namespace zktext {

// A value of a record: its kind and where it stands from the record's start (a member of the
// builder's steps, so not of the unnamed namespace below).
struct ValRef {
    EdKind kind = EdKind::Text;
    std::size_t offset = 0;
    std::size_t cap = 0;
    const EdListOps* list = nullptr;
    bool elem = false; // tested as element text (line breaks count), else as an attribute
    // A text the readers keep on one line (EDF_CRLF): every line break of it is a blank, as a
    // reader of the message stores it.
    bool oneLine = false;
};

// What a byte of a value becomes in the text (below).
struct ByteForm {
    char b[7] = {};
    uint8_t n = 0;
};
static_assert(sizeof(ByteForm) == 8);
// How one kind of value is written: each byte's form, and 1 where a byte is itself.
struct Forms {
    const ByteForm* form = nullptr;
    const uint8_t* same = nullptr;
};
// A fixed piece of the text (a tag, an attribute's name). The pieces of a bound text stand one
// after another in one store, in the order they are written, each padded with zeros to whole
// blocks of 16 so that it is copied block by block (a block past its length is written over by
// what follows).
constexpr std::size_t kPieceBlock = 16;
struct Piece {
    uint32_t at = 0;     // in the store
    uint16_t n = 0;      // its length
    uint16_t blocks = 0; // its bytes with their padding
};
// Adds a piece to a store.
Piece addPiece(std::string& store, std::string_view s) {
    Piece p;
    p.at = static_cast<uint32_t>(store.size());
    p.n = static_cast<uint16_t>(s.size());
    p.blocks = static_cast<uint16_t>((s.size() + kPieceBlock - 1) / kPieceBlock * kPieceBlock);
    store.append(s);
    store.append(p.blocks - s.size(), '\0');
    return p;
}

namespace {

constexpr std::string_view kZkEdNs = "urn:cbr-ru:ed:v2.0";

const char* at(const void* rec, std::size_t off) {
    return static_cast<const char*>(rec) + off;
}

std::string_view textOf(const void* rec, const ValRef& v) {
    const char* p = at(rec, v.offset);
    return {p, v.cap ? fixed_text_detail::lengthUpTo(p, v.cap - 1) : 0};
}

int64_t wholeOf(const void* rec, const ValRef& v) {
    switch (v.kind) {
    case EdKind::Whole:
    case EdKind::Date:
    case EdKind::Time:
    case EdKind::TimeShift: {
        int32_t x;
        std::memcpy(&x, at(rec, v.offset), sizeof x);
        return x;
    }
    case EdKind::Byte:
        return *reinterpret_cast<const uint8_t*>(at(rec, v.offset));
    case EdKind::Amount: {
        using Sum = decimal<15, 2>;
        Sum s;
        std::memcpy(&s, at(rec, v.offset), sizeof s);
        return s.v;
    }
    case EdKind::Text:
    case EdKind::TextNum:
        return edParseWhole(textOf(rec, v));
    default:
        return 0;
    }
}

bool isText(EdKind k) {
    return k == EdKind::Text || k == EdKind::TextNum || k == EdKind::Xmlns;
}

// Whether a text holds more than blanks (a tab or a line break is a character of its own: the
// writers send them as references, and a reader gets them back).
bool textSet(std::string_view s, bool /*elem*/) {
    return s.find_first_not_of(' ') != std::string_view::npos;
}

bool valueSet(const void* rec, const ValRef& v) {
    if (v.kind == EdKind::List)
        return v.list->count(at(rec, v.offset)) > 0;
    // Most of the members a condition names are empty: their first byte tells.
    if (isText(v.kind))
        return *at(rec, v.offset) != '\0' && textSet(textOf(rec, v), v.elem);
    return wholeOf(rec, v) != 0;
}

// What each byte of a value becomes in the text: itself, its reference or its UTF-8 bytes, for
// an attribute or element text, in CP1251 or in UTF-8, and for a text the readers keep on one
// line with its carriage returns and line feeds as blanks (index oneLine * 4 + attr * 2 +
// utf8). The bytes come first so that a form is stored with one eight-byte move; the longest
// ("&quot;") takes six.
constexpr std::size_t kFormRoom = 6;
struct ByteForms {
    ByteForm form[8][256];
    // 1 where a byte is written as itself.
    uint8_t same[8][256] = {};
    ByteForms() {
        for (int mode = 0; mode < 8; ++mode) {
            const bool oneLine = mode >= 4, attr = mode & 2, utf8 = mode & 1;
            for (int c = 0; c < 256; ++c) {
                std::string t;
                if (oneLine && (c == '\r' || c == '\n'))
                    t = " ";
                else
                    t = cXML::escapedForm(static_cast<char>(c),
                                          attr ? cXML::kEscAttr : cXML::kEscText);
                if (t.empty() && utf8 && c >= 0x80)
                    appendUtf8(t, cp1251ToUnicode(static_cast<unsigned char>(c)));
                else if (t.empty())
                    t = std::string(1, static_cast<char>(c));
                ByteForm& f = form[mode][c];
                f.n = static_cast<uint8_t>(t.size());
                std::memcpy(f.b, t.data(), t.size());
                same[mode][c] = t.size() == 1 && t[0] == static_cast<char>(c);
            }
        }
    }
};
const ByteForms& byteForms() {
    static const ByteForms forms;
    return forms;
}


// Where a text is written: room is made before each piece (the string grows by doubling), the
// bytes go in place, and the string takes its written length at the end.
struct Sink {
    std::string& s;
    std::size_t n;
    const char* pieces; // the store of the text's pieces

    // Writes from `at` on; the bytes from there on are the sink's (`expect` of them made ready
    // unless there are as many already).
    Sink(std::string& out, std::size_t at, std::size_t expect, const std::string& store)
        : s(out), n(at), pieces(store.data()) {
        if (s.size() < at + expect)
            s.resize(at + expect);
    }
    char* room(std::size_t more) {
        if (s.size() - n < more)
            s.resize(std::max(s.size() * 2, n + more));
        return s.data() + n;
    }
    void put(std::string_view t) {
        std::memcpy(room(t.size()), t.data(), t.size());
        n += t.size();
    }
    // Copies a piece into room made for its blocks; the end of the text.
    char* copy(char* w, const Piece& p) const {
        const char* b = pieces + p.at;
        for (std::size_t k = 0; k < p.blocks; k += kPieceBlock)
            std::memcpy(w + k, b + k, kPieceBlock);
        return w + p.n;
    }
    void put(const Piece& p) {
        n = static_cast<std::size_t>(copy(room(p.blocks), p) - s.data());
    }
    // A date as yyyy-mm-dd and a time as hh:mm:ss, as the view writes them (nothing for 0).
    void date(int32_t v) {
        if (v <= 0)
            return;
        const Ymd d = ymdFromDate(v);
        char* w = room(10);
        two(w, d.year / 100);
        two(w + 2, d.year % 100);
        w[4] = '-';
        two(w + 5, d.month);
        w[7] = '-';
        two(w + 8, d.day);
        n += 10;
    }
    void time(int32_t v) {
        if (v <= 0)
            return;
        const Hms t = hmsFromClock(v);
        char* w = room(8);
        two(w, t.hour);
        w[2] = ':';
        two(w + 3, t.minute);
        w[5] = ':';
        two(w + 6, t.second);
        n += 8;
    }
    static void two(char* w, int v) {
        w[0] = static_cast<char>('0' + v / 10 % 10);
        w[1] = static_cast<char>('0' + v % 10);
    }
    void put(char c) {
        *room(1) = c;
        ++n;
    }
    void whole(int64_t v) {
        char* w = room(24);
        n += static_cast<std::size_t>(std::to_chars(w, w + 24, v).ptr - w);
    }
    // A plain value with its bytes in their forms, between `open` and `close`.
    void escaped(const Piece& open, std::string_view s1, const Piece& close, Forms f) {
        // A form is stored as eight bytes: the last one's tail needs room of its own.
        char* w = room(open.blocks + s1.size() * kFormRoom + sizeof(ByteForm) + close.blocks);
        w = copy(w, open);
        const auto* p = reinterpret_cast<const unsigned char*>(s1.data());
        const std::size_t len = s1.size();
        std::size_t i = 0;
        while (i < len) {
            // Bytes written as themselves go eight at a time.
            while (i + 8 <= len &&
                   (f.same[p[i]] & f.same[p[i + 1]] & f.same[p[i + 2]] & f.same[p[i + 3]] &
                    f.same[p[i + 4]] & f.same[p[i + 5]] & f.same[p[i + 6]] & f.same[p[i + 7]])) {
                std::memcpy(w, p + i, 8);
                w += 8;
                i += 8;
            }
            const std::size_t stop = std::min(len, i + 8);
            for (; i < stop; ++i) {
                const ByteForm& b = f.form[p[i]];
                std::memcpy(w, &b, sizeof b);
                w += b.n;
            }
        }
        w = copy(w, close);
        n = static_cast<std::size_t>(w - s.data());
    }
};

Forms formsFor(bool attr, bool utf8, bool oneLine) {
    const int mode = (oneLine ? 4 : 0) + (attr ? 2 : 0) + (utf8 ? 1 : 0);
    const ByteForms& all = byteForms();
    return {all.form[mode], all.same[mode]};
}

// A text without its trailing blanks (a one-line text's line breaks count as blanks: they
// are written as blanks).
std::string_view trimBlanks(std::string_view s, bool oneLine) {
    std::size_t n = s.size();
    while (n && (s[n - 1] == ' ' || (oneLine && (s[n - 1] == '\r' || s[n - 1] == '\n'))))
        --n;
    return s.substr(0, n);
}

// Finds a member by its label path ("GSESSION/SESSIONID") and its offset from the record.
const EdField* findLabel(const EdTable& t, std::string_view path, std::size_t& offset) {
    const EdTable* table = &t;
    offset = 0;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const EdField* found = nullptr;
        for (const EdField& f : table->fields)
            if (part == f.label) {
                found = &f;
                break;
            }
        if (!found)
            return nullptr;
        offset += found->offset;
        if (slash == std::string_view::npos)
            return found;
        if (found->kind != EdKind::Block || !found->nested)
            return nullptr;
        table = found->nested;
        path = path.substr(slash + 1);
    }
}

} // namespace
} // namespace zktext

struct ZkText::Op {
    // What writing a value reads first, side by side.
    ZkItem::Kind kind = ZkItem::Kind::Attr;
    ZkForm form = ZkForm::Text;
    bool always = false, utf8 = false;
    zktext::Piece open, close;
    zktext::ValRef v;
    zktext::Forms forms; // Attr and Elem of text form
    std::size_t offset = 0; // Block: where its group stands in the containing record
    std::vector<Op> attrs, kids;
    std::vector<zktext::ValRef> whenSet;
    bool whenAll = false;
    bool hasWhen = false, hasParent = false;
    zktext::ValRef whenRef, parentRef;
    std::string whenValue, parentValue;
    // The root: its namespace declaration around the value.
    zktext::Piece nsOpen, nsClose;
};

namespace zktext {
namespace {

using Op = ZkText::Op;

struct Binder {
    std::string error;
    std::string& pieces;

    Piece piece(std::string_view s) { return addPiece(pieces, s); }

    bool ref(const EdTable& t, std::string_view label, ValRef& v, bool elem) {
        std::size_t off = 0;
        const EdField* f = findLabel(t, label, off);
        if (!f) {
            error = std::string(t.name) + ": " + std::string(label);
            return false;
        }
        v.kind = f->kind;
        v.offset = off;
        v.cap = f->cap;
        v.list = f->list;
        v.elem = elem;
        v.oneLine = (f->flags & EDF_CRLF) != 0;
        return true;
    }

    // A condition member is tested as the block's spec writes it.
    static bool writtenAsElem(const ZkItem& block, std::string_view label) {
        for (const ZkItem& i : block.items)
            if (i.kind == ZkItem::Kind::Elem && label == i.label)
                return true;
        return false;
    }

    bool conditions(const ZkItem& it, const EdTable& own, const EdTable* parent, Op& op) {
        for (const std::string& l : it.whenSet) {
            ValRef v;
            if (!ref(own, l, v, writtenAsElem(it, l)))
                return false;
            op.whenSet.push_back(v);
        }
        op.whenAll = it.whenAll;
        if (!it.whenLabel.empty()) {
            op.hasWhen = true;
            op.whenValue = it.whenValue;
            if (!ref(own, it.whenLabel, op.whenRef, false))
                return false;
        }
        if (!it.parentLabel.empty()) {
            op.hasParent = true;
            op.parentValue = it.parentValue;
            if (!parent || !ref(*parent, it.parentLabel, op.parentRef, false))
                return false;
        }
        return true;
    }

    // Binds the items of an element whose record has table `t`.
    bool items(const std::vector<ZkItem>& list, const EdTable& t, Op& into) {
        for (const ZkItem& it : list) {
            Op op;
            if (!item(it, t, op))
                return false;
            (it.kind == ZkItem::Kind::Attr ? into.attrs : into.kids).push_back(std::move(op));
        }
        return true;
    }

    bool item(const ZkItem& it, const EdTable& t, Op& op) {
        op.kind = it.kind;
        op.form = it.form;
        op.always = it.flags & ZK_ALWAYS;
        op.utf8 = it.flags & ZK_UTF8;
        const std::string name = it.xml;
        switch (it.kind) {
        case ZkItem::Kind::Attr:
            op.open = piece(" " + name + "=\"");
            op.close = piece("\"");
            return ref(t, it.label, op.v, false) && valueKind(it, op);
        case ZkItem::Kind::Elem:
            op.open = piece("<n1:" + name + ">");
            op.close = piece("</n1:" + name + ">");
            return ref(t, it.label, op.v, true) && valueKind(it, op);
        case ZkItem::Kind::Choice:
            for (const ZkItem& c : it.items) {
                Op k;
                if (!item(c, t, k))
                    return false;
                op.kids.push_back(std::move(k));
            }
            return true;
        case ZkItem::Kind::Block:
        case ZkItem::Kind::List: {
            op.open = piece("<n1:" + name);
            std::size_t off = 0;
            const EdField* f = findLabel(t, it.label, off);
            const EdKind want = it.kind == ZkItem::Kind::Block ? EdKind::Block : EdKind::List;
            if (!f || f->kind != want || !f->nested || (want == EdKind::List && !f->list)) {
                error = std::string(t.name) + ": " + it.label;
                return false;
            }
            op.offset = off;
            op.v.kind = want;
            op.v.offset = off;
            op.v.list = f->list;
            if (!conditions(it, *f->nested, &t, op) || !items(it.items, *f->nested, op))
                return false;
            op.close = piece("</n1:" + name + ">");
            return true;
        }
        }
        return false;
    }

    bool valueKind(const ZkItem& it, Op& op) {
        const EdKind k = op.v.kind;
        bool ok = false;
        switch (it.form) {
        case ZkForm::Text:
            ok = isText(k);
            break;
        case ZkForm::Number:
            ok = isText(k) || k == EdKind::Whole || k == EdKind::Byte;
            break;
        case ZkForm::Amount:
            ok = k == EdKind::Amount;
            break;
        case ZkForm::Date:
            ok = k == EdKind::Date || k == EdKind::Whole;
            break;
        case ZkForm::Time:
            ok = k == EdKind::Time || k == EdKind::TimeShift || k == EdKind::Whole;
            break;
        }
        if (!ok)
            error = "form of " + it.label;
        op.forms = formsFor(op.kind == ZkItem::Kind::Attr, op.utf8, op.v.oneLine);
        return ok;
    }
};

// Whether a block or list entry with record `rec` (inside `parent`) is written.
bool written(const Op& op, const void* rec, const void* parent) {
    if (op.hasParent && textOf(parent, op.parentRef) != op.parentValue)
        return false;
    if (op.hasWhen && textOf(rec, op.whenRef) != op.whenValue)
        return false;
    if (op.whenSet.empty())
        return true;
    for (const ValRef& v : op.whenSet) {
        const bool set = valueSet(rec, v);
        if (op.whenAll && !set)
            return false;
        if (!op.whenAll && set)
            return true;
    }
    return op.whenAll;
}

// The bytes of a record a bound text reads: each value's first bytes (a text's head, where
// most values end), a list's own handle (its entries stand elsewhere).
constexpr std::size_t kReadAhead = 32;
struct Reads {
    std::vector<std::pair<uint32_t, uint32_t>> spans;

    void add(std::size_t from, std::size_t n) {
        if (n)
            spans.emplace_back(static_cast<uint32_t>(from), static_cast<uint32_t>(from + n));
    }
    void value(const ValRef& v, std::size_t base) {
        switch (v.kind) {
        case EdKind::Block:
            return;
        case EdKind::List:
            add(base + v.offset, sizeof(std::vector<char>));
            return;
        case EdKind::Text:
        case EdKind::TextNum:
        case EdKind::Xmlns:
            add(base + v.offset, std::min(v.cap, kReadAhead));
            return;
        case EdKind::Byte:
            add(base + v.offset, 1);
            return;
        case EdKind::Amount:
            add(base + v.offset, sizeof(int64_t));
            return;
        default:
            add(base + v.offset, sizeof(int32_t));
            return;
        }
    }
    void op(const Op& o, std::size_t base) {
        if (o.kind == ZkItem::Kind::List) {
            value(o.v, base);
            return;
        }
        const std::size_t own = o.kind == ZkItem::Kind::Block ? base + o.offset : base;
        if (o.kind == ZkItem::Kind::Attr || o.kind == ZkItem::Kind::Elem)
            value(o.v, base);
        if (o.hasParent)
            value(o.parentRef, base);
        if (o.hasWhen)
            value(o.whenRef, own);
        for (const ValRef& v : o.whenSet)
            value(v, own);
        for (const Op& a : o.attrs)
            op(a, own);
        for (const Op& k : o.kids)
            op(k, own);
    }
    std::vector<std::pair<uint32_t, uint32_t>> merged() {
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<uint32_t, uint32_t>> m;
        for (const auto& s : spans)
            if (!m.empty() && s.first <= m.back().second)
                m.back().second = std::max(m.back().second, s.second);
            else
                m.push_back(s);
        return m;
    }
};

struct Builder {
    Sink& out;

    // One attribute or text element; false when it is left out.
    bool value(const Op& op, const void* rec, bool force) {
        const bool attr = op.kind == ZkItem::Kind::Attr;
        const bool always = op.always || force;
        if (op.form == ZkForm::Text) {
            // A text one-line for every reader has each line break a blank, as a reader stores
            // it: its forms write them so, and they count as blanks here.
            const bool oneLine = op.v.oneLine;
            // An empty member is told by its first byte.
            if (!always && *at(rec, op.v.offset) == '\0')
                return false;
            std::string_view s = textOf(rec, op.v);
            if (attr) {
                s = trimBlanks(s, oneLine);
                if (s.empty() && !always)
                    return false;
            } else if (!always && trimBlanks(s, oneLine).empty()) {
                return false;
            }
            out.escaped(op.open, s, op.close, op.forms);
            return true;
        }
        const int64_t n = wholeOf(rec, op.v);
        if (n == 0 && !always)
            return false;
        out.put(op.open);
        switch (op.form) {
        case ZkForm::Number:
        case ZkForm::Amount:
            out.whole(n);
            break;
        case ZkForm::Date:
            out.date(static_cast<int32_t>(n));
            break;
        case ZkForm::Time:
            out.time(static_cast<int32_t>(n));
            break;
        case ZkForm::Text:
            break;
        }
        out.put(op.close);
        return true;
    }

    void element(const Op& op, const void* rec) {
        out.put(op.open);
        for (const Op& a : op.attrs)
            value(a, rec, false);
        out.put('>');
        children(op, rec);
        out.put(op.close);
    }

    void children(const Op& op, const void* rec) {
        for (const Op& k : op.kids) {
            switch (k.kind) {
            case ZkItem::Kind::Elem:
                value(k, rec, false);
                break;
            case ZkItem::Kind::Choice:
                for (std::size_t i = 0; i < k.kids.size(); ++i) {
                    const Op& c = k.kids[i];
                    const bool last = i + 1 == k.kids.size();
                    if (last || valueSet(rec, c.v)) {
                        value(c, rec, last);
                        break;
                    }
                }
                break;
            case ZkItem::Kind::Block: {
                const void* g = at(rec, k.offset);
                if (written(k, g, rec))
                    element(k, g);
                break;
            }
            case ZkItem::Kind::List: {
                const void* vec = at(rec, k.offset);
                const std::size_t n = k.v.list->count(vec);
                for (std::size_t i = 0; i < n; ++i) {
                    const void* e = k.v.list->at(vec, i);
                    if (written(k, e, rec))
                        element(k, e);
                }
                break;
            }
            case ZkItem::Kind::Attr:
                break;
            }
        }
    }
};

} // namespace
} // namespace zktext

ZkText::ZkText(const ZkSpec& spec, const EdTable& table) : type_(spec.type) {
    root_ = std::make_unique<Op>();
    for (const EdField& f : table.fields)
        if (f.kind == EdKind::Xmlns) {
            nsOffset_ = f.offset;
            nsCap_ = f.cap;
        }
    zktext::Binder b{{}, pieces_};
    root_->open = b.piece("<n1:" + spec.type);
    root_->nsOpen = b.piece(" xmlns:n1=\"");
    root_->nsClose = b.piece("\"");
    if (!nsCap_)
        b.error = std::string(table.name) + ": XMLNS";
    else
        b.items(spec.items, table, *root_);
    error_ = b.error;
    root_->close = b.piece("</n1:" + spec.type + ">");
    if (bound()) {
        zktext::Reads reads;
        reads.add(nsOffset_, zktext::kReadAhead);
        reads.op(*root_, 0);
        reads_ = reads.merged();
    }
}

ZkText::~ZkText() = default;

bool ZkText::build(void* rec, std::string& out, cUFEBC* log) const {
    if (!bound())
        return false;
    out.resize(write(rec, out, out.size(), log));
    return true;
}

std::string_view ZkText::buildIn(void* rec, std::string& room, cUFEBC* log) const {
    if (!bound())
        return {};
    const std::size_t n = write(rec, room, 0, log); // the room may move while it is written
    return {room.data(), n};
}

void ZkText::prefetch(const void* rec) const {
    const char* r = static_cast<const char*>(rec);
    for (const auto& [from, to] : reads_) {
        for (std::size_t b = from; b < to; b += 64)
            __builtin_prefetch(r + b);
        __builtin_prefetch(r + to - 1);
    }
}

std::size_t ZkText::write(void* rec, std::string& out, std::size_t at, cUFEBC* log) const {
    prefetch(rec);
    char* ns = static_cast<char*>(rec) + nsOffset_;
    std::string_view nsText(ns, fixed_text_detail::lengthUpTo(ns, nsCap_ - 1));
    if (trim(nsText).empty()) {
        if (log)
            log->mXML_LogStr("cUFEBC_ZK.mNK_Begin не задан XMLNS у " + type_, 1);
        const std::size_t n = std::min(zktext::kZkEdNs.size(), nsCap_ - 1);
        std::memcpy(ns, zktext::kZkEdNs.data(), n);
        ns[n] = '\0';
        nsText = std::string_view(ns, n);
    }
    // A payment's text takes a kilobyte or two.
    zktext::Sink sink(out, at, 2048, pieces_);
    zktext::Builder b{sink};
    sink.put(root_->open);
    sink.escaped(root_->nsOpen, nsText, root_->nsClose, zktext::formsFor(true, false, false));
    for (const Op& a : root_->attrs)
        b.value(a, rec, false);
    sink.put('>');
    b.children(*root_, rec);
    sink.put(root_->close);
    return sink.n;
}

const ZkSpec* zkSpec(std::string_view type) {
    const EdType* t = edRegistry().find(type);
    return t ? t->zkSpec.get() : nullptr;
}

std::vector<std::string> zkSpecTypes() {
    std::vector<std::string> v;
    for (const auto& t : edRegistry().types())
        if (t->zkSpec)
            v.push_back(t->name);
    return v;
}

} // namespace tq
