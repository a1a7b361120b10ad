// The walk of the tag queue the transport and report readers share: an element's table names
// the entries that fill its fields and the child elements that have readers of their own.
// Every entry below the element is compared, not only its direct children, until the first
// entry at the element's level or above; the walk leaves the position at the element's last
// entry.
#pragma once

#include "common/tqxml.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "regulators/cbr_reports/containers/shared_text.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tq::modules::cbr_reports::tagwalk {

struct Field {
    std::string_view name;
    // Stores a value in the record's field, cut to the field's capacity (NUL included).
    void (*set)(void* record, std::string_view value);
    // The whole value (the entry's heap copy) rather than the beginning the entry keeps.
    bool whole = false;
};

template <class R, auto M> void field(void* r, std::string_view v) {
    auto& f = static_cast<R*>(r)->*M;
    f = v.substr(0, std::min(v.size(), f.capacity - 1));
}

struct Table {
    std::string_view title; // the reader's name (caption and log)
    bool skipXml = false;   // an entry named "xml" is passed over
    std::vector<Field> fields;
    // Handed to the reader's hook; a name ending in "*" takes every name beginning with it.
    std::vector<std::string_view> children;
    bool logUnknown = false; // unknown names are log lines even with an operator
    bool silent = false;     // unknown names are passed over without a word
};

// What the walk does with a name no table knows: (name, reader, log it).
using Unknown = std::function<void(std::string_view, std::string_view, bool)>;
// A child element's reader: the child's name and the position of its entry (left at its last).
using Hook = std::function<int(std::string_view, std::size_t&)>;

class Walk {
public:
    explicit Walk(Unknown unknown) : unknown_(std::move(unknown)) {}

    // The parsed text, for the whole values the queue keeps only the place of; utf8: the text
    // is UTF-8 (its values are turned into the program's code page).
    void setSource(std::string_view source, bool utf8) {
        source_ = source;
        utf8_ = utf8;
    }
    std::string_view source() const { return source_; }
    // The same source, shared: whole values that stand in it as they are keep their place.
    void shareSource(std::shared_ptr<const std::string> source) { shared_ = std::move(source); }
    // The whole value of the entry: its heap copy, its place in the source, or its beginning.
    std::string whole(const tqXML& q, std::size_t pos) const {
        const tqXMLEntry e = q[pos];
        if (e.PTR() || e.POS1() == 0 || e.POS2() < e.POS1() || e.POS2() > source_.size())
            return std::string(e.value());
        const std::string_view raw = source_.substr(e.POS1() - 1, e.POS2() - e.POS1() + 1);
        return utf8_ ? utf8ToCp1251(raw) : std::string(raw);
    }

    // The same, kept where the shared source has it when it needs no change: a value that
    // stands in it as it is (no reference; ASCII, or the source is not UTF-8).
    SharedText wholeShared(const tqXML& q, std::size_t pos) const {
        const tqXMLEntry e = q[pos];
        if (!shared_ || source_.data() != shared_->data() || e.PTR())
            return SharedText(whole(q, pos));
        // A short value the queue reads from the source as it stands.
        if (const std::string_view d = e.DATA();
            e.POS1() == 0 && !d.empty() && d.data() >= source_.data() &&
            d.data() + d.size() <= source_.data() + source_.size())
            return SharedText(shared_, std::size_t(d.data() - source_.data()), d.size());
        if (e.POS1() > 0 && e.POS2() >= e.POS1() && e.POS2() <= source_.size()) {
            const std::string_view raw = source_.substr(e.POS1() - 1, e.POS2() - e.POS1() + 1);
            if (!utf8_ || std::all_of(raw.begin(), raw.end(),
                                      [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                return SharedText(shared_, e.POS1() - 1, raw.size());
        }
        return SharedText(whole(q, pos));
    }

    void unknown(std::string_view name, std::string_view reader, bool log = false) const {
        if (unknown_)
            unknown_(name, reader, log);
    }

    // Why the document cannot be taken: a field its format allows once, given twice in one
    // element (empty when none was).
    const std::string& damage() const { return damage_; }

    // 0, or -1 when there is no entry at pos.
    int element(const Table& t, void* record, const tqXML& q, std::size_t& pos,
                const Hook& hook = {}) const {
        if (!q.has(pos))
            return -1;
        const int level = q.level(pos);
        const std::string_view own = trimRight(q.name(pos));
        std::set<const Field*> filled; // the fields a child or attribute of the element filled
        while (q.has(pos + 1)) {
            ++pos;
            if (q.level(pos) <= level) {
                --pos;
                return 0;
            }
            const std::string_view name = trimRight(q.name(pos));
            if (const Field* f = find(t, name)) {
                if (q.level(pos) == level + 1 && !filled.insert(f).second && damage_.empty())
                    damage_ = "Тэг " + std::string(own) + "/" + std::string(name) + " повторён";
                const std::string w = f->whole ? whole(q, pos) : std::string();
                f->set(record, f->whole ? std::string_view(w) : q[pos].DATA());
            } else if (hook && isChild(t, name)) {
                hook(name, pos);
            } else if (t.skipXml && name == "xml") {
                continue;
            } else if (!t.silent) {
                unknown(name, t.title, t.logUnknown);
            }
        }
        return 0;
    }

private:
    static const Field* find(const Table& t, std::string_view name) {
        for (const Field& f : t.fields)
            if (f.name == name)
                return &f;
        return nullptr;
    }
    static bool isChild(const Table& t, std::string_view name) {
        for (std::string_view c : t.children)
            if (c == name || (c.ends_with('*') && name.starts_with(c.substr(0, c.size() - 1))))
                return true;
        return false;
    }
    Unknown unknown_;
    mutable std::string damage_;
    std::string_view source_;
    std::shared_ptr<const std::string> shared_;
    bool utf8_ = false;
};

} // namespace tq::modules::cbr_reports::tagwalk
