#include "ufebs/core/ed_link.h"

#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ed_table.h"
#include "ufebs/core/ufebs.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tq {

namespace {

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

Key keyOf(const gEDRef& r) {
    return {r.EDNO, r.EDDATE, r.EDAUTHOR.view()};
}

// One answer list read into its index.
struct AnswerIndex {
    const EdType* type = nullptr;
    EdDayList* list = nullptr;
    std::unordered_map<Key, const void*, KeyHash> at;
};

std::string_view textOf(const EdType& t, const void* rec, const char* label) {
    const EdField* f = t.table ? edFieldNamed(*t.table, label) : nullptr;
    if (!f || f->kind != EdKind::Text)
        return {};
    return edText(rec, *f);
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
void fill(cUFEBC& u, R& reply, const EdAnswerRule& r, const EdType& at, const void* ans) {
    if (!r.keep)
        reply = R{};
    reply.TYPE = at.number;
    reply.GEDREF.EDNO = edNo(at, ans);
    reply.GEDREF.EDDATE = edDate(at, ans);
    reply.GEDREF.EDAUTHOR = edAuthor(at, ans);
    switch (r.text) {
    case EdAnswerText::Ed201:
        reply.ANNOTATION = std::string(textOf(at, ans, "CTRLCODE")) + " " +
                           std::string(textOf(at, ans, "ANNOTATION"));
        break;
    case EdAnswerText::Ed208: {
        const std::string_view code = textOf(at, ans, "RESULTCODE");
        if (code == "3") {
            reply.ANNOTATION = std::string(textOf(at, ans, "CTRLCODE")) + " " +
                               std::string(textOf(at, ans, "ANNOTATION"));
        } else {
            std::string s;
            u.mGetCodeText("ResultCode", code, s);
            reply.ANNOTATION = std::string(code) + " " + s;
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
void linkAll(cUFEBC& u, const EdType& t, std::vector<AnswerIndex>& idx, long replyOff) {
    EdDayList* l = u.PQ(t.name);
    const std::vector<EdAnswerRule>& rules = t.policy.answers;
    for (std::size_t i = 1, n = l->records(); i <= n; ++i) {
        void* rec = l->at(i);
        R& reply = *reinterpret_cast<R*>(static_cast<char*>(rec) + replyOff);
        const Key key{edNo(t, rec), edDate(t, rec), edAuthor(t, rec)};
        bool found = false;
        for (std::size_t k = 0; k < rules.size() && !found; ++k) {
            if (!idx[k].type)
                continue;
            auto it = idx[k].at.find(key);
            if (it == idx[k].at.end())
                continue;
            fill(u, reply, rules[k], *idx[k].type, it->second);
            found = true;
        }
        if (!found && t.policy.clearUnanswered)
            reply = R{};
    }
}

} // namespace

const EdField* edFieldNamed(const EdTable& t, const char* label) {
    for (const EdField& f : t.fields)
        if (std::strcmp(f.label, label) == 0)
            return &f;
    return nullptr;
}

int edLinkFrame(cUFEBC& u, const EdType& t) {
    if (t.policy.answers.empty() || !t.table || t.offEDNo < 0)
        return 0;
    long off = t.policy.replyOffset;
    if (off < 0)
        if (const EdField* f = edFieldNamed(*t.table, "GREPLY")) {
            // A reply group of another layout is linked by its type's own linking: writing
            // this layout over it would overwrite the fields after it.
            const std::size_t want = t.policy.replyCounts ? sizeof(gReplyCounts) : sizeof(gReply);
            if (f->cap != 0 && f->cap != want)
                return 0;
            off = static_cast<long>(f->offset);
        }
    EdDayList* l = u.PQ(t.name);
    if (off < 0 || !l || l->records() == 0)
        return 0;
    std::vector<AnswerIndex> idx(t.policy.answers.size());
    for (std::size_t k = 0; k < idx.size(); ++k)
        if (!buildIndex(u, t.policy.answers[k], idx[k]))
            idx[k] = AnswerIndex{};
    if (t.policy.replyCounts)
        linkAll<gReplyCounts>(u, t, idx, off);
    else
        linkAll<gReply>(u, t, idx, off);
    return 0;
}

} // namespace tq
