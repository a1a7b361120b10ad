#include "ufebs/core/ed_link.h"

#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ed_table.h"
#include "ufebs/core/ufebs.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tq {

// The answer indexes the cache holds (a member of the cache's own state, so not of this file's
// unnamed namespace).
namespace edlink {

struct Key {
    int32_t no = 0;
    int32_t date = 0;
    std::string_view author;
    bool operator==(const Key& o) const {
        return no == o.no && date == o.date && author == o.author;
    }
};
struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept {
        std::size_t h = std::hash<std::string_view>()(k.author);
        h ^= static_cast<std::size_t>(static_cast<uint32_t>(k.no)) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::size_t>(static_cast<uint32_t>(k.date)) + (h << 6) + (h >> 2);
        return h;
    }
};

// One answer list read into its index.
struct AnswerIndex {
    const EdType* type = nullptr;
    EdDayList* list = nullptr;
    std::unordered_map<Key, const void*, KeyHash> at;
    bool ok = false;
    // The answer's members the reply's text is made of, and the texts of its result codes.
    const EdField* ctrl = nullptr;
    const EdField* ann = nullptr;
    const EdField* res = nullptr;
    mutable std::unordered_map<std::string, std::string> codes;
};

} // namespace edlink

namespace {

using edlink::AnswerIndex;
using edlink::Key;
using edlink::KeyHash;

Key keyOf(const gEDRef& r) {
    return {r.EDNO, r.EDDATE, r.EDAUTHOR.view()};
}

std::string_view member(const EdField* f, const void* rec) {
    return f && f->kind == EdKind::Text ? edText(rec, *f) : std::string_view();
}

// "code text" into the reply's annotation without a string per answer.
template <std::size_t N> void twoWords(cstring<N>& out, std::string_view a, std::string_view b) {
    thread_local std::string buf;
    buf.assign(a);
    buf += ' ';
    buf += b;
    out = buf;
}

int32_t wholeOf(const EdType& t, const void* rec, const char* label) {
    const EdField* f = t.table ? edFieldNamed(*t.table, label) : nullptr;
    if (!f || f->kind != EdKind::Whole)
        return 0;
    int32_t v;
    std::memcpy(&v, static_cast<const char*>(rec) + f->offset, sizeof v);
    return v;
}

edsum sumOf(const EdType& t, const void* rec, const char* label) {
    const EdField* f = t.table ? edFieldNamed(*t.table, label) : nullptr;
    edsum v;
    if (f && f->kind == EdKind::Amount)
        std::memcpy(static_cast<void*>(&v), static_cast<const char*>(rec) + f->offset, sizeof v);
    return v;
}

bool buildIndex(cUFEBC& u, const EdAnswerRule& r, AnswerIndex& x) {
    x.type = edRegistry().find(r.answer);
    if (!x.type || !x.type->table)
        return false;
    x.list = u.PQ(r.answer);
    const EdField* ref = edFieldNamed(*x.type->table, r.ref.c_str());
    if (!x.list || !ref || ref->kind != EdKind::Block)
        return false;
    x.ctrl = edFieldNamed(*x.type->table, "CTRLCODE");
    x.ann = edFieldNamed(*x.type->table, "ANNOTATION");
    x.res = edFieldNamed(*x.type->table, "RESULTCODE");
    const std::size_t n = x.list->records();
    x.at.reserve(n);
    for (std::size_t i = 1; i <= n; ++i) {
        const void* rec = x.list->at(i);
        const auto& key =
            *reinterpret_cast<const gEDRef*>(static_cast<const char*>(rec) + ref->offset);
        if (key.EDNO == 0 && key.EDDATE == 0 && key.EDAUTHOR.empty())
            continue;
        if (r.last)
            x.at.insert_or_assign(keyOf(key), rec);
        else
            x.at.emplace(keyOf(key), rec);
    }
    return true;
}

template <class R>
void fill(cUFEBC& u, R& reply, const EdAnswerRule& r, const AnswerIndex& x, const void* ans) {
    const EdType& at = *x.type;
    if (!r.keep)
        reply = R{};
    reply.TYPE = at.number;
    reply.GEDREF.EDNO = edNo(at, ans);
    reply.GEDREF.EDDATE = edDate(at, ans);
    reply.GEDREF.EDAUTHOR = edAuthor(at, ans);
    switch (r.text) {
    case EdAnswerText::Ed201:
        twoWords(reply.ANNOTATION, member(x.ctrl, ans), member(x.ann, ans));
        break;
    case EdAnswerText::Ed208: {
        const std::string_view code = member(x.res, ans);
        if (code == "3") {
            twoWords(reply.ANNOTATION, member(x.ctrl, ans), member(x.ann, ans));
        } else {
            auto it = x.codes.find(std::string(code));
            if (it == x.codes.end()) {
                std::string s;
                u.mGetCodeText("ResultCode", code, s);
                it = x.codes.emplace(std::string(code), std::move(s)).first;
            }
            twoWords(reply.ANNOTATION, code, it->second);
        }
        break;
    }
    case EdAnswerText::Counts:
        if constexpr (std::is_same_v<R, gReplyCounts>) {
            reply.QUANTITYED = wholeOf(at, ans, "QUANTITYED");
            reply.SUM = sumOf(at, ans, "SUM");
        }
        break;
    case EdAnswerText::None:
        break;
    }
}

template <class R>
void linkAll(cUFEBC& u, const EdType& t, std::vector<const AnswerIndex*>& idx, long replyOff) {
    EdDayList* l = u.PQ(t.name);
    const std::vector<EdAnswerRule>& rules = t.policy.answers;
    for (std::size_t i = 1, n = l->records(); i <= n; ++i) {
        void* rec = l->at(i);
        R& reply = *reinterpret_cast<R*>(static_cast<char*>(rec) + replyOff);
        const Key key{edNo(t, rec), edDate(t, rec), edAuthor(t, rec)};
        bool found = false;
        for (std::size_t k = 0; k < rules.size() && !found; ++k) {
            if (!idx[k]->ok)
                continue;
            auto it = idx[k]->at.find(key);
            if (it == idx[k]->at.end())
                continue;
            fill(u, reply, rules[k], *idx[k], it->second);
            found = true;
        }
        if (!found && t.policy.clearUnanswered)
            reply = R{};
    }
}

} // namespace

// A reply group found by its member name is written only when it has the family's layout (a
// group of another layout is left as it is, never overwritten).
static bool replyLaidOut(const EdField& f, const EdPolicy& p) {
    if (f.kind != EdKind::Block || !f.nested)
        return false;
    const EdField* type = edFieldNamed(*f.nested, "TYPE");
    const EdField* ann = edFieldNamed(*f.nested, "ANNOTATION");
    const std::size_t annAt =
        p.replyCounts ? offsetof(gReplyCounts, ANNOTATION) : offsetof(gReply, ANNOTATION);
    return type && type->offset == 0 && ann && ann->offset == annAt &&
           f.nested->size == (p.replyCounts ? sizeof(gReplyCounts) : sizeof(gReply));
}

struct EdLinkCache::Impl {
    std::unordered_map<std::string, AnswerIndex> indexes;
};
EdLinkCache::EdLinkCache() : p(std::make_unique<Impl>()) {}
EdLinkCache::~EdLinkCache() = default;

const EdField* edFieldNamed(const EdTable& t, const char* label) {
    for (const EdField& f : t.fields)
        if (std::strcmp(f.label, label) == 0)
            return &f;
    return nullptr;
}

long edReplyOffset(const EdType& t) {
    if (t.policy.replyOffset >= 0 || !t.table)
        return t.policy.replyOffset;
    const EdField* f = edFieldNamed(*t.table, "GREPLY");
    return f && replyLaidOut(*f, t.policy) ? static_cast<long>(f->offset) : -1;
}

gReply edReplyOf(const EdType& t, const void* rec) {
    gReply r;
    const long off = edReplyOffset(t);
    if (off < 0)
        return r;
    const char* p = static_cast<const char*>(rec) + off;
    if (t.policy.replyCounts) {
        const auto& c = *reinterpret_cast<const gReplyCounts*>(p);
        r.TYPE = c.TYPE;
        r.ANNOTATION = c.ANNOTATION.view();
        r.GEDREF = c.GEDREF;
    } else {
        r = *reinterpret_cast<const gReply*>(p);
    }
    return r;
}

int edLinkFrame(cUFEBC& u, const EdType& t, EdLinkCache* cache) {
    if (t.policy.answers.empty() || !t.table || t.offEDNo < 0)
        return 0;
    const long off = edReplyOffset(t);
    EdDayList* l = u.PQ(t.name);
    if (off < 0 || !l || l->records() == 0)
        return 0;
    EdLinkCache own;
    EdLinkCache& c = cache ? *cache : own;
    std::vector<const AnswerIndex*> idx;
    for (const EdAnswerRule& r : t.policy.answers) {
        const std::string name = r.answer + "/" + r.ref + (r.last ? "/last" : "/first");
        auto [it, fresh] = c.p->indexes.try_emplace(name);
        if (fresh)
            it->second.ok = buildIndex(u, r, it->second);
        idx.push_back(&it->second);
    }
    if (t.policy.replyCounts)
        linkAll<gReplyCounts>(u, t, idx, off);
    else
        linkAll<gReply>(u, t, idx, off);
    return 0;
}

} // namespace tq
