/*
 * Writes into each message of a day list the reply that answers it: the answer's type number, its
 * key and a text. edLinkFrame builds one AnswerIndex per answer rule of the message type, keyed by
 * the reference each answer carries, and linkAll then looks up every message's number, date and
 * author in those indexes and has fill write the reply in place. Indexes sit in an EdLinkCache, so
 * several types linked with the same cache read an answer list once. They hold pointers and views
 * into the day lists, not copies, so a cache is usable only while those records stay where they
 * are.
 */
#include "ufebs/core/ed_link.h"

#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ed_table.h"
#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// The author is a view into the record the key was read from, so a stored key lives no longer than
// that record.
struct Key {
    int32_t no = 0;
    int32_t date = 0;
    std::string_view author;
    bool operator==(const Key& o) const {
        return no == o.no && date == o.date && author == o.author;
    }
};

// The key's hash: the number and date in one word, the author's bytes (a UIS of ten digits) in
// words of eight, each mixed in by a multiplication.
inline uint64_t hashOf(const Key& k) {
    constexpr uint64_t m = 0x9E3779B97F4A7C15ull;
    uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(k.no)) << 32 |
                  static_cast<uint32_t>(k.date)) * m;
    const char* p = k.author.data();
    std::size_t n = k.author.size();
    h ^= n;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * m;
    }
    if (n) {
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ w) * m;
    }
    // A product's low bits depend only on the low bits of its factors, and the number sits in the
    // upper half of the first word. Folding the upper bits down lets the number reach the bits
    // that the mask picks the slot by.
    return h ^ (h >> 29);
}

// The answers of one list by the key they refer to, in one open-addressed table: a lookup reads
// neighbouring slots, not a chain of nodes of their own.
class KeyTable {
public:
    // The capacity is a power of two, so that mask_ can stand for a modulo, and at least twice n:
    // 20 keys give 64 slots. Old contents are dropped but used_ is not touched, which is why
    // grow() zeroes it itself.
    void reserve(std::size_t n) {
        std::size_t cap = 16;
        while (cap < 2 * n)
            cap <<= 1;
        slots_.assign(cap, Slot{});
        mask_ = cap - 1;
    }
    // The first answer of a key stays, or (`last`) the latest one replaces it.
    void put(const Key& k, const void* rec, bool last) {
        // At most half the slots are ever taken, which is what ends the loop in find(). With 16
        // slots the ninth key makes 18 > 16 and doubles the table. This must come before find(),
        // since growing replaces the slots its reference points into.
        if (2 * (used_ + 1) > slots_.size())
            grow();
        const uint64_t h = hashOf(k);
        Slot& s = find(k, h);
        if (!s.rec) {
            s.key = k;
            s.hash = h;
            s.rec = rec;
            ++used_;
        } else if (last) {
            s.rec = rec;
        }
    }
    const void* get(const Key& k) const {
        // A table never reserved has no slot for find() to look at.
        if (slots_.empty())
            return nullptr;
        return const_cast<KeyTable*>(this)->find(k, hashOf(k)).rec;
    }

private:
    struct Slot {
        Key key;
        uint64_t hash = 0;
        const void* rec = nullptr;
    };
    // The key's slot, or the empty one where it would go; keys are compared only where the
    // hashes agree.
    Slot& find(const Key& k, uint64_t h) {
        // Linear probing that wraps round: in 16 slots, a key whose slot 15 is taken goes on to
        // slot 0.
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (!s.rec || (s.hash == h && s.key == k))
                return s;
        }
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        reserve(old.empty() ? 8 : old.size());
        used_ = 0;
        for (const Slot& s : old)
            if (s.rec)
                put(s.key, s.rec, false);
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0, used_ = 0;
};

// One answer list read into its index.
struct AnswerIndex {
    // Stays null, like the members below, when buildIndex fails early; linkAll reads an index only
    // when ok is set.
    const EdType* type = nullptr;
    EdDayList* list = nullptr;
    KeyTable at;
    bool ok = false;
    // The answer's members the reply's text is made of, and the texts of its result codes.
    const EdField* ctrl = nullptr;
    const EdField* ann = nullptr;
    const EdField* res = nullptr;
    // Filled by fill() through a const index, so each result code is looked up once per index.
    mutable std::unordered_map<std::string, std::string> codes;
};

} // namespace edlink

namespace {

using edlink::AnswerIndex;
using edlink::Key;

Key keyOf(const gEDRef& r) {
    return {r.EDNO, r.EDDATE, r.EDAUTHOR.view()};
}

std::string_view member(const EdField* f, const void* rec) {
    return f && f->kind == EdKind::Text ? edText(rec, *f) : std::string_view();
}

// "code text" into the reply's annotation without a string per answer.
template <std::size_t N> void twoWords(cstring<N>& out, std::string_view a, std::string_view b) {
    char buf[N];
    const std::size_t na = std::min(a.size(), N - 1);
    if (na)
        std::memcpy(buf, a.data(), na);
    std::size_t n = na;
    if (n < N - 1)
        buf[n++] = ' ';
    const std::size_t nb = std::min(b.size(), N - 1 - n);
    if (nb)
        std::memcpy(buf + n, b.data(), nb);
    out.assign(std::string_view(buf, n + nb));
}

// Gives 0 when the type has no such field or the field is of another kind, so a wrong label never
// reads foreign bytes as a number.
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
    // Day list positions count from 1.
    for (std::size_t i = 1; i <= n; ++i) {
        const void* rec = x.list->at(i);
        const auto& key =
            *reinterpret_cast<const gEDRef*>(static_cast<const char*>(rec) + ref->offset);
        // An answer that refers to nothing is left out, or it would be found for a message whose
        // own key is blank.
        if (key.EDNO == 0 && key.EDDATE == 0 && key.EDAUTHOR.empty())
            continue;
        x.at.put(keyOf(key), rec, r.last);
    }
    return true;
}

template <class R>
void fill(cUFEBC& u, R& reply, const EdAnswerRule& r, const AnswerIndex& x, const void* ans) {
    const EdType& at = *x.type;
    // With `keep`, whatever the reply held before stays, apart from the members written below.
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
        // Code "3" takes its text from the answer itself; other codes take it from the code
        // directory.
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
        // A plain gReply has no such members, so for it this case writes no more than the type and
        // key.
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
        // Rules are tried in the policy's order and the first with an answer wins, even if a later
        // rule has one too. idx[k] belongs to rules[k], so both must keep the same order.
        for (std::size_t k = 0; k < rules.size() && !found; ++k) {
            if (!idx[k]->ok)
                continue;
            const void* ans = idx[k]->at.get(key);
            if (!ans)
                continue;
            fill(u, reply, rules[k], *idx[k], ans);
            found = true;
        }
        // Without clearUnanswered a reply already in the record survives.
        if (!found && t.policy.clearUnanswered)
            reply = R{};
    }
}

} // namespace

// A reply group found by its member name is written only when it has the family's layout (a
// group of another layout is left as it is, never overwritten).
static bool replyLaidOut(const EdField& f, const EdPolicy& p) {
    // Size and offsets must agree because the group is then accessed through a cast to the reply
    // struct.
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
    // References to elements of an unordered_map survive later insertions; edLinkFrame relies on
    // this, keeping pointers to indexes while it adds more.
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

// An offset set in the policy is taken as it is, without the layout test. A negative result means
// the type has no reply to write.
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
    // The same flag chooses the struct in edLinkFrame, so reading and writing agree on the layout.
    // The counts and sum are not carried into the result.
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
    // Without an EDNo offset a message has no key to look up.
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
        // The name holds all that shapes an index: answer "A" with reference "R" gives "A/R/first"
        // or "A/R/last", kept apart because they may hold different answers for one key.
        const std::string name = r.answer + "/" + r.ref + (r.last ? "/last" : "/first");
        auto [it, fresh] = c.p->indexes.try_emplace(name);
        // A failed build is kept too, with ok false, and not tried again. Answers added to a list
        // after its index was built are not seen through the same cache.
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
