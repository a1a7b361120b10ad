#include "ufebs/core/zk_spec.h"

#include "common/xml.h"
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
    if (isText(v.kind))
        return textSet(textOf(rec, v), v.elem);
    return wholeOf(rec, v) != 0;
}

// What each byte of a value becomes in the text: itself, its reference or its UTF-8 bytes, for
// an attribute or element text, in CP1251 or in UTF-8 (index attr * 2 + utf8).
struct ByteForm {
    uint8_t n = 0;
    char b[7] = {};
};
struct ByteForms {
    ByteForm form[4][256];
    ByteForms() {
        for (int mode = 0; mode < 4; ++mode) {
            const bool attr = mode >= 2, utf8 = mode & 1;
            for (int c = 0; c < 256; ++c) {
                std::string t(cXML::escapedForm(static_cast<char>(c),
                                                attr ? cXML::kEscAttr : cXML::kEscText));
                if (t.empty() && utf8 && c >= 0x80)
                    appendUtf8(t, cp1251ToUnicode(static_cast<unsigned char>(c)));
                else if (t.empty())
                    t = std::string(1, static_cast<char>(c));
                ByteForm& f = form[mode][c];
                f.n = static_cast<uint8_t>(t.size());
                std::memcpy(f.b, t.data(), t.size());
            }
        }
    }
};

// Appends a plain value escaped for an attribute or for element text, converted to UTF-8 when
// asked: the length it takes is counted first, then the bytes are written in place.
void appendEscaped(std::string& out, std::string_view s, bool attr, bool utf8) {
    static const ByteForms forms;
    const ByteForm* form = forms.form[(attr ? 2 : 0) + (utf8 ? 1 : 0)];
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        n += form[p[i]].n;
    const std::size_t from = out.size();
    if (n == s.size()) {
        out.append(s);
        return;
    }
    out.resize(from + n);
    char* w = out.data() + from;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const ByteForm& f = form[p[i]];
        if (f.n == 1) {
            *w++ = f.b[0];
        } else {
            std::memcpy(w, f.b, f.n);
            w += f.n;
        }
    }
}

bool plain(std::string_view s) {
    for (char c : s)
        if (c == '\r' || c == '\n' || c == '\t')
            return false;
    return true;
}

void appendWhole(std::string& out, int64_t v) {
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    out.append(b, r.ptr);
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
    ZkItem::Kind kind = ZkItem::Kind::Attr;
    std::string open, close;
    zktext::ValRef v;
    ZkForm form = ZkForm::Text;
    bool always = false, utf8 = false;
    std::size_t offset = 0; // Block: where its group stands in the containing record
    std::vector<Op> attrs, kids;
    std::vector<zktext::ValRef> whenSet;
    bool whenAll = false;
    bool hasWhen = false, hasParent = false;
    zktext::ValRef whenRef, parentRef;
    std::string whenValue, parentValue;
};

namespace zktext {
namespace {

using Op = ZkText::Op;

struct Binder {
    std::string error;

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
            op.open = " " + name + "=\"";
            op.close = "\"";
            return ref(t, it.label, op.v, false) && valueKind(it, op);
        case ZkItem::Kind::Elem:
            op.open = "<n1:" + name + ">";
            op.close = "</n1:" + name + ">";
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
            op.open = "<n1:" + name;
            op.close = "</n1:" + name + ">";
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
            return conditions(it, *f->nested, &t, op) && items(it.items, *f->nested, op);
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

struct Builder {
    std::string& out;
    std::string work;

    // One attribute or text element; false when it is left out.
    bool value(const Op& op, const void* rec, bool force) {
        const bool attr = op.kind == ZkItem::Kind::Attr;
        const bool always = op.always || force;
        if (op.form == ZkForm::Text) {
            std::string_view s = textOf(rec, op.v);
            // A text one-line for every reader: each line break a blank, as a reader stores it.
            if (op.v.oneLine && !plain(s)) {
                work.assign(s);
                for (char& c : work)
                    if (c == '\r' || c == '\n')
                        c = ' ';
                s = work;
            }
            if (attr) {
                s = trimRight(s);
                if (s.empty() && !always)
                    return false;
            } else {
                if (!textSet(s, true) && !always)
                    return false;
            }
            out += op.open;
            appendEscaped(out, s, attr, op.utf8);
            out += op.close;
            return true;
        }
        const int64_t n = wholeOf(rec, op.v);
        if (n == 0 && !always)
            return false;
        out += op.open;
        switch (op.form) {
        case ZkForm::Number:
        case ZkForm::Amount:
            appendWhole(out, n);
            break;
        case ZkForm::Date:
            out += edDateText(static_cast<int32_t>(n));
            break;
        case ZkForm::Time:
            out += edTimeText(static_cast<int32_t>(n));
            break;
        case ZkForm::Text:
            break;
        }
        out += op.close;
        return true;
    }

    void element(const Op& op, const void* rec) {
        out += op.open;
        for (const Op& a : op.attrs)
            value(a, rec, false);
        out += '>';
        children(op, rec);
        out += op.close;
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
    zktext::Binder b;
    if (!nsCap_)
        b.error = std::string(table.name) + ": XMLNS";
    else if (b.items(spec.items, table, *root_))
        root_->open = "<n1:" + spec.type;
    error_ = b.error;
    root_->close = "</n1:" + spec.type + ">";
}

ZkText::~ZkText() = default;

bool ZkText::build(void* rec, std::string& out, cUFEBC* log) const {
    if (!bound())
        return false;
    char* ns = static_cast<char*>(rec) + nsOffset_;
    if (trim(std::string_view(ns, strnlen(ns, nsCap_ - 1))).empty()) {
        if (log)
            log->mXML_LogStr("cUFEBC_ZK.mNK_Begin не задан XMLNS у " + type_, 1);
        const std::size_t n = std::min(zktext::kZkEdNs.size(), nsCap_ - 1);
        std::memcpy(ns, zktext::kZkEdNs.data(), n);
        ns[n] = '\0';
    }
    zktext::Builder b{out, {}};
    out += root_->open;
    out += " xmlns:n1=\"";
    zktext::appendEscaped(out, std::string_view(ns, strnlen(ns, nsCap_ - 1)), true, false);
    out += '"';
    for (const Op& a : root_->attrs)
        b.value(a, rec, false);
    out += '>';
    b.children(*root_, rec);
    out += root_->close;
    return true;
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
