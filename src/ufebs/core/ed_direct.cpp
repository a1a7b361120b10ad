#include "ufebs/core/ed_direct.h"

#include "common/tqxml.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_identifiers.h"
#include "ufebs/core/ed_value_text.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_blocks.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace tq {

namespace {

std::atomic<bool> gDirect{true};

// The bytes a row's member takes (0: a kind the direct read never stores).
std::size_t rowBytes(const EdField& f) {
    switch (f.kind) {
    case EdKind::Text:
    case EdKind::TextNum:
    case EdKind::Xmlns:
        return f.cap;
    case EdKind::Whole:
    case EdKind::Date:
    case EdKind::Time:
    case EdKind::TimeShift:
        return sizeof(int32_t);
    case EdKind::Byte:
        return sizeof(uint8_t);
    case EdKind::Amount:
    case EdKind::Decimal:
        return sizeof(edsum);
    default:
        return 0;
    }
}

// Kinds whose entry sends the message the usual way when met.
bool metOnlyUsually(EdKind k) {
    return k == EdKind::List || k == EdKind::Any || k == EdKind::SigValue || k == EdKind::SigText;
}

// Whether the direct read takes the table: names unique to one row each, no hook of the whole
// record, every readable row a value, a block or a kind the direct read leaves to the usual one
// (a block of a table it does not take, a list, an embedded message, a protection code: met, the
// message goes the usual way). A row's hook writes the table's derived rows (those never read),
// so a table with a hook has such rows of known size.
bool plainTable(const EdTable& t) {
    if (t.afterAll || t.uniqueNamesOf != t.fields.size())
        return false;
    bool hooks = false, derived = true;
    for (const EdField& f : t.fields) {
        hooks |= f.after != nullptr;
        if (f.flags & EDF_NOREAD)
            derived &= f.kind == EdKind::Block ? f.nested && f.nested->size > 0 : rowBytes(f) > 0;
        else if (f.kind == EdKind::Block ? !f.nested : !metOnlyUsually(f.kind) && !rowBytes(f))
            return false;
    }
    return !hooks || derived;
}

// The same, found once per table and thread.
bool plainTableOnce(const EdTable& t) {
    thread_local std::unordered_map<const EdTable*, bool> known;
    const auto it = known.find(&t);
    return it != known.end() ? it->second : known.emplace(&t, plainTable(t)).first->second;
}

using tqxml_detail::sameText;

// edNameIs, the same way.
bool sameName(const EdField& f, std::string_view name) {
    return name.size() == f.xmlLen && sameText(name, std::string_view(f.xml, f.xmlLen));
}

// Whether every member the direct read of `t` may write is plain bytes: the values it reads are
// (a text row's member is a character array), and so are the derived rows a hook fills unless
// one is a block, which could hold anything.
bool writesPlainBytes(const EdTable& t, std::vector<const EdTable*>& seen) {
    if (std::find(seen.begin(), seen.end(), &t) != seen.end())
        return true;
    seen.push_back(&t);
    for (const EdField& f : t.fields) {
        if (f.kind != EdKind::Block)
            continue;
        if ((f.flags & EDF_NOREAD) || (f.nested && !writesPlainBytes(*f.nested, seen)))
            return false;
    }
    return true;
}

} // namespace

void EdDirectRead::setEnabled(bool on) {
    gDirect.store(on, std::memory_order_relaxed);
}

bool EdDirectRead::enabled() {
    return gDirect.load(std::memory_order_relaxed);
}

EdDirectRead* EdDirectRead::of(const EdType& t) {
    if (!enabled() || !t.packable || !t.table || !t.make || !t.read)
        return nullptr;
    struct Entry {
        const EdTable* table = nullptr;
        std::shared_ptr<void> (*make)() = nullptr;
        std::unique_ptr<EdDirectRead> reader;
    };
    thread_local std::unordered_map<const EdType*, Entry> readers;
    Entry& e = readers[&t];
    if (e.table != t.table || e.make != t.make) {
        e.table = t.table;
        e.make = t.make;
        e.reader = plainTableOnce(*t.table) ? std::make_unique<EdDirectRead>(t) : nullptr;
    }
    return e.reader.get();
}

EdDirectRead::EdDirectRead(const EdType& t) : type_(&t), rec_(t.make()) {
    std::vector<const EdTable*> seen;
    plainBytes_ = writesPlainBytes(*t.table, seen);
    ranges_.reserve(64);
}

EdDirectRead::Plan* EdDirectRead::planOf(const EdTable& t) {
    for (const auto& p : plans_)
        if (p->table == &t)
            return p.get();
    if (!plainTableOnce(t) || t.fields.size() >= UINT16_MAX)
        return nullptr;
    auto p = std::make_unique<Plan>();
    p->table = &t;
    p->name = t.name;
    const std::size_t F = t.fields.size();
    // Until a message shows another order, the rows follow each other as the table lists them.
    p->follows.resize(F + 1);
    for (std::size_t i = 0; i <= F; ++i)
        p->follows[i] = static_cast<uint16_t>(i + 1 < F ? i + 1 : 0);
    p->follows[F] = 0;
    p->rows.resize(F);
    for (std::size_t i = 0; i < F; ++i) {
        const EdField& f = t.fields[i];
        Row& r = p->rows[i];
        r.field = &f;
        r.offset = static_cast<uint32_t>(f.offset);
        r.bytes = static_cast<uint32_t>(f.kind == EdKind::Block ? (f.nested ? f.nested->size : 0)
                                                                : rowBytes(f));
        r.read = !(f.flags & EDF_NOREAD);
        r.usual = metOnlyUsually(f.kind);
        // Namespace declarations share their entry name ("xmlns", "xmlns:dsig"): they are no
        // repeated value.
        r.once = f.kind != EdKind::Xmlns && !sameName(f, "xmlns");
        r.block = f.kind == EdKind::Block;
        r.text = f.kind == EdKind::Text || f.kind == EdKind::TextNum || f.kind == EdKind::Xmlns;
        r.identifierRule = static_cast<int8_t>(edIdentifierRule(f.xml));
        r.after = f.after;
        // A code of a closed list is checked the general way.
        if (f.codes != nullptr)
            r.road = Road::Usual;
        else if (f.kind == EdKind::Text && f.cap != 0 && r.once)
            r.road = Road::Text;
        else if (f.kind == EdKind::Whole)
            r.road = Road::Whole;
        else if (f.kind == EdKind::Amount)
            r.road = Road::Amount;
        else if (f.kind == EdKind::Date)
            r.road = Road::Date;
        r.cutRefused = !(f.flags & EDF_NOWRITE);
        r.room = static_cast<uint32_t>(f.cap != 0 ? f.cap - 1 : 0);
        r.most = f.most;
        if (!r.read)
            p->derived.push_back(static_cast<uint16_t>(i));
    }
    p->nested.assign(F, nullptr);
    // Room for every row's name under a few prefixes.
    unsigned bits = 4;
    while ((std::size_t(1) << bits) < 4 * F && bits < 16)
        ++bits;
    p->known.resize(std::size_t(1) << bits);
    p->knownShift = 32 - bits;
    plans_.push_back(std::move(p));
    return plans_.back().get();
}

void EdDirectRead::Plan::learn(uint32_t id, std::size_t row) {
    // Half the slots stay empty, so that a look-up always ends; past that, names are found by
    // their text.
    if (2 * (knownCount + 1) > known.size())
        return;
    std::size_t s = slotOf(id);
    while (known[s].id != 0) {
        if (known[s].id == id)
            return;
        s = (s + 1) & (known.size() - 1);
    }
    known[s] = {id, static_cast<uint32_t>(row + 1)};
    ++knownCount;
}

void EdDirectRead::undo(tqXML& q) {
    auto* rec = static_cast<char*>(rec_.get());
    for (const auto& [from, to] : ranges_)
        std::memset(rec + from, 0, to - from);
    ranges_.clear();
    for (auto it = marked_.rbegin(); it != marked_.rend(); ++it)
        q.setLevel(it->first, it->second);
    marked_.clear();
}

bool EdDirectRead::read(cUFEBC& u, tqXML& q, std::size_t& pos, int32_t fileId) {
    // A traced read writes its lines as it goes: the usual read writes them once.
    if (u.LTRACELEVEL >= 5 || !q.has(pos))
        return false;
    if (!root_ && !(root_ = planOf(*type_->table)))
        return false;
    const std::size_t start = pos;
    ranges_.clear();
    marked_.clear();
    laid_ = nullptr;
    // A message of the shape of one of the last plain ones is read along it, the shape met last
    // tried first; any other the general way, its shape recorded as it goes.
    for (std::size_t k = 0; k < kShapes; ++k) {
        const std::size_t i = (lastShape_ + kShapes - k) % kShapes;
        const Along along = readAlong(u, shapes_[i], q, pos, fileId);
        if (along == Along::Other)
            continue;
        lastShape_ = i;
        if (along == Along::Refused) {
            undo(q);
            pos = start;
            return false;
        }
        marked_.clear();
        return true;
    }
    building_.clear();
    recording_ = tqXML::sharedNameId(q.nameId(pos));
    recordLevel_ = q.level(pos);
    recordDepth_ = 0;
    const bool read = readTable(u, *root_, static_cast<char*>(rec_.get()), q, pos, fileId);
    if (read && recording_) {
        building_.lastCloses = 0;
        for (auto it = building_.steps.rbegin();
             it != building_.steps.rend() && it->op == Step::Close; ++it)
            ++building_.lastCloses;
        // In the place after the shape met last.
        lastShape_ = (lastShape_ + 1) % kShapes;
        std::swap(shapes_[lastShape_], building_);
        Shape& s = shapes_[lastShape_];
        s.rootId = q.nameId(start);
        s.level = recordLevel_;
        s.keys.clear();
        for (const Check& c : s.checks)
            s.keys.push_back(tqXML::headKey(c.nameId, recordLevel_ + c.depth, c.kind));
        keep(s);
    }
    recording_ = false;
    if (!read) {
        undo(q);
        pos = start;
        return false;
    }
    marked_.clear();
    return true;
}

EdDirectRead::Along EdDirectRead::readAlong(cUFEBC& u, const Shape& s, tqXML& q, std::size_t& pos,
                                            int32_t fileId) {
    const std::size_t n = s.checks.size();
    const int L = q.level(pos);
    if (s.rootId == 0 || q.nameId(pos) != s.rootId || L <= 0 || !q.has(pos + n))
        return Along::Other;
    // The entries first, all of them: a message of another shape is left before anything is
    // written. The entry after the last is none of the element's. Entries of one chunk, at the
    // level the shape was recorded at, are compared a word at a time and their values read by
    // their place in the run; a level a view negated is compared as the general walk compares
    // it.
    const tqXML::Run run = q.run(pos + 1, n);
    if (!(run && L == s.level && run.heads(s.keys.data(), n))) {
        const Check* c = s.checks.data();
        if (!q.everyHead(pos + 1, n, [c, L](std::size_t k, const tqXML::Head& h) {
                return ((h.name ^ c[k].nameId) | static_cast<uint32_t>(h.level - L - c[k].depth) |
                        static_cast<uint32_t>(static_cast<uint8_t>(h.kind) ^
                                              static_cast<uint8_t>(c[k].kind))) == 0;
            }))
            return Along::Other;
    }
    const bool last = !q.has(pos + n + 1);
    if (!last && q.level(pos + n + 1) > L)
        return Along::Other;
    // The steps the general walk took for the last message, in its order: every row, record
    // offset and hook is the one it finds for an entry of that name at that depth. The bytes
    // written are the shape's ranges, whose texts end at their values' ends.
    char* const rec = static_cast<char*>(rec_.get());
    const EdTable& t = *root_->table;
    if (t.fileIdOffset >= 0)
        std::memcpy(rec + t.fileIdOffset, &fileId, sizeof fileId);
    if (t.markRoot) {
        marked_.emplace_back(pos, L);
        q.setLevel(pos, -L);
    }
    // Along a layout, the texts' lengths are all the packing needs; otherwise the ranges.
    const EdRecord::Layout* const laid = s.layout;
    if (laid)
        lengths_.assign(laid->texts, 0);
    else
        ranges_.assign(s.ranges.begin(), s.ranges.end());
    auto* const ends = ranges_.data();
    uint32_t* const lengths = lengths_.data();
    bool hooked = false;
    for (const Step& st : s.along) {
        const std::size_t at = pos + 1 + st.entry;
        if (st.op == Step::Value) {
            bool heap;
            const std::string_view v = run ? run.value(st.entry, heap) : valueOf(q, at, heap);
            std::size_t n = 0;
            if (!takeValue(u, *st.row, rec + st.base, q, at, v, heap, st.kind, hooked, n)) {
                ranges_.assign(s.full.begin(), s.full.end());
                return Along::Refused;
            }
            if (laid) {
                if (st.text != kNoText) {
                    uint32_t& l = lengths[st.text];
                    l = n > l ? static_cast<uint32_t>(n) : l;
                }
            } else if (st.grows) {
                uint32_t& end = ends[st.range].second;
                const uint32_t to = st.at + static_cast<uint32_t>(n);
                end = to > end ? to : end;
            }
        } else if (st.op == Step::Open) {
            const EdTable& nt = *st.plan->table;
            if (nt.fileIdOffset >= 0) {
                const int32_t none = 0;
                std::memcpy(rec + st.base + nt.fileIdOffset, &none, sizeof none);
            }
            if (nt.markRoot) {
                const int lv = q.level(at);
                marked_.emplace_back(at, lv);
                q.setLevel(at, -lv);
            }
        } else if (st.row->after) {
            st.row->after(u, rec + st.parent);
        }
    }
    // A derived text is listed up to its value's end, as tableDone lists it.
    for (const Shape::Derived& d : s.derived) {
        const char* p = rec + d.at;
        if (laid) {
            lengths[d.text] = *p ? static_cast<uint32_t>(strnlen(p, d.bytes)) : 0;
        } else if (*p) {
            uint32_t& end = ends[d.range].second;
            const auto to = static_cast<uint32_t>(d.at + (d.whole ? d.bytes : strnlen(p, d.bytes)));
            end = to > end ? to : end;
        }
    }
    // The message ends the queue: the general walk stops one past its last entry, and one
    // further for each block that ends with it.
    pos = last ? pos + n + 1 + s.lastCloses : pos + n;
    laid_ = laid;
    return Along::Read;
}

void EdDirectRead::keep(Shape& s) const {
    // Every member the shape's read may write: a fixed one whole, a text from its start on (its
    // value's end is found as it is read), each with its whole extent and its text's step or
    // derived row. A short text is listed whole (kShortText).
    struct Member {
        uint32_t at = 0, end = 0, full = 0;
        std::size_t text = SIZE_MAX; // the step or derived text whose end it is
        bool derived = false;
    };
    std::vector<Member> members;
    const auto fixed = [&](uint32_t at, uint32_t bytes) {
        members.push_back({at, at + bytes, at + bytes});
    };
    if (const long off = root_->table->fileIdOffset; off >= 0)
        fixed(static_cast<uint32_t>(off), sizeof(int32_t));
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        Step& st = s.steps[i];
        if (st.op != Step::Value)
            continue;
        st.at = st.base + st.row->offset;
        if (st.row->text && st.row->bytes > kShortText)
            members.push_back({st.at, st.at, st.at + st.row->bytes, i});
        else
            fixed(st.at, st.row->bytes);
    }
    eachDerived(s, [&](const Row& r, uint32_t at) {
        if (!r.text) {
            fixed(at, r.bytes);
            return;
        }
        // Hooks leave most derived texts empty: one is listed only when it is not.
        members.push_back({at, at, at + r.bytes, s.derived.size(), true});
        s.derived.push_back({at, r.bytes, 0, r.bytes <= kShortText});
    });
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& x, const Member& y) { return x.at < y.at; });
    // Members a few bytes apart share a range, as wrote() lists them.
    const auto add = [](std::vector<std::pair<uint32_t, uint32_t>>& to, uint32_t at,
                        uint32_t end) {
        if (!to.empty() && at <= to.back().second + 32)
            to.back().second = std::max(to.back().second, end);
        else
            to.emplace_back(at, end);
    };
    for (const Member& m : members) {
        add(s.ranges, m.at, m.end);
        add(s.full, m.at, m.full);
        const auto range = static_cast<uint32_t>(s.ranges.size() - 1);
        if (m.text == SIZE_MAX)
            continue;
        if (m.derived) {
            s.derived[m.text].range = range;
        } else {
            s.steps[m.text].range = range;
            s.steps[m.text].grows = true;
        }
    }
    if (plainBytes_)
        layOut(s);
    // A block's opening that neither clears a file identifier nor marks its element, and a
    // block's end without a hook, leave the read nothing to do but count the entry.
    s.along.clear();
    uint32_t entry = 0;
    for (const Step& st : s.steps) {
        bool acts = true;
        if (st.op == Step::Open) {
            const EdTable& nt = *st.plan->table;
            acts = nt.fileIdOffset >= 0 || nt.markRoot;
        } else if (st.op == Step::Close) {
            acts = st.row->after != nullptr;
        } else if (st.op == Step::Skip) {
            acts = false;
        }
        if (acts) {
            s.along.push_back(st);
            s.along.back().entry = entry;
        }
        entry += st.op != Step::Close;
    }
    // Every entry the shape checks is a value's or a block's: a shape that says otherwise is
    // never read along.
    if (entry != s.checks.size())
        s.rootId = 0;
}

void EdDirectRead::eachDerived(const Shape& s,
                              const std::function<void(const Row&, uint32_t)>& f) const {
    // The tables open and whether a hook of theirs ran (their derived rows are written).
    struct Frame {
        const Plan* plan;
        uint32_t base;
        bool hooked;
    };
    std::vector<Frame> frames{{root_, 0, false}};
    const auto derivedOf = [&](const Frame& fr) {
        if (!fr.hooked)
            return;
        for (const uint16_t d : fr.plan->derived) {
            const Row& r = fr.plan->rows[d];
            f(r, fr.base + r.offset);
        }
    };
    for (const Step& st : s.steps) {
        if (st.op == Step::Value) {
            if (st.row->after)
                frames.back().hooked = true;
        } else if (st.op == Step::Open) {
            frames.push_back({st.plan, st.base, false});
        } else if (st.op == Step::Close && frames.size() > 1) {
            derivedOf(frames.back());
            frames.pop_back();
            if (st.row->after)
                frames.back().hooked = true;
        }
    }
    derivedOf(frames.front());
}

void EdDirectRead::layOut(Shape& s) const {
    // The members keep() lists, each whole, a text with the step or derived row that tells its
    // value's length; those a shape's derived rows write only when a hook of their table ran.
    struct Member {
        uint32_t at = 0, bytes = 0;
        std::size_t text = SIZE_MAX; // the step, or the derived text past the steps
    };
    std::vector<Member> members;
    if (const long off = root_->table->fileIdOffset; off >= 0)
        members.push_back({static_cast<uint32_t>(off), sizeof(int32_t)});
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        const Step& st = s.steps[i];
        if (st.op == Step::Value)
            members.push_back({st.at, st.row->bytes, st.row->text ? i : SIZE_MAX});
    }
    // The derived rows, in the order keep() lists their texts in s.derived.
    std::size_t derivedTexts = 0;
    eachDerived(s, [&](const Row& r, uint32_t at) {
        members.push_back({at, r.bytes, r.text ? s.steps.size() + derivedTexts++ : SIZE_MAX});
    });
    if (derivedTexts != s.derived.size())
        return;
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& x, const Member& y) { return x.at < y.at; });
    // Fixed members next to each other (a few zero bytes between them at most) are one piece;
    // a text a namespace declaration after another writes again is one text. Any other overlap
    // leaves the shape without a layout.
    std::vector<EdRecord::Layout::Piece> pieces;
    std::vector<uint16_t> textOf(s.steps.size() + s.derived.size(), kNoText);
    uint16_t texts = 0;
    for (const Member& m : members) {
        if (m.bytes == 0)
            return;
        const bool text = m.text != SIZE_MAX;
        if (!pieces.empty()) {
            EdRecord::Layout::Piece& last = pieces.back();
            const uint32_t end = last.at + last.bytes;
            if (text && last.lengthBytes && m.at == last.at && m.bytes == last.bytes) {
                textOf[m.text] = static_cast<uint16_t>(texts - 1);
                continue;
            }
            if (!text && !last.lengthBytes && m.at <= end + 8) {
                last.bytes = std::max(end, m.at + m.bytes) - last.at;
                continue;
            }
            if (m.at < end)
                return;
        }
        if (text) {
            if (texts == kNoText)
                return;
            textOf[m.text] = texts++;
        }
        pieces.push_back({m.at, m.bytes, static_cast<uint8_t>(!text ? 0 : m.bytes <= 256 ? 1 : 2)});
    }
    const EdRecord::Layout* l =
        EdRecord::laidOut(std::move(pieces), type_->table->size, type_->make);
    if (!l)
        return;
    for (std::size_t i = 0; i < s.steps.size(); ++i)
        s.steps[i].text = textOf[i];
    for (std::size_t k = 0; k < s.derived.size(); ++k)
        s.derived[k].text = textOf[s.steps.size() + k];
    s.layout = l;
}

EdRecord EdDirectRead::pack() {
    if (const EdRecord::Layout* l = laid_) {
        laid_ = nullptr;
        return EdRecord::packedAlong(rec_.get(), *l, lengths_.data());
    }
    return EdRecord::packedFrom(rec_.get(), type_->table->size, type_->make, ranges_, plainBytes_);
}

bool EdDirectRead::readTable(cUFEBC& u, Plan& plan, char* base, tqXML& q, std::size_t& pos,
                             int32_t fileId) {
    const EdTable& t = *plan.table;
    if (t.fileIdOffset >= 0)
        std::memcpy(base + t.fileIdOffset, &fileId, sizeof fileId);
    bool hooked = false;
    const bool read = readRows(u, plan, base, q, pos, hooked);
    tableDone(plan, base, hooked);
    return read;
}

inline void EdDirectRead::tableDone(const Plan& plan, char* base, bool hooked) {
    // The file identifier and the rows a hook derives stand after most values in the record:
    // listed last, the ranges come mostly in the record's order.
    if (const long off = plan.table->fileIdOffset; off >= 0)
        wrote(base + off, sizeof(int32_t));
    // A derived text is listed up to its value's end (its room past it stays clear, as a text's
    // assignment leaves it), an empty one not at all: the hooks leave most of them empty.
    if (hooked)
        for (const uint16_t d : plan.derived) {
            const Row& r = plan.rows[d];
            const char* p = base + r.offset;
            if (!r.text)
                wrote(p, r.bytes);
            else if (*p)
                wrote(p, strnlen(p, r.bytes));
        }
}

inline std::string_view EdDirectRead::valueOf(const tqXML& q, std::size_t at, bool& heap) {
    const tqXMLEntry e = q[at];
    const std::string_view v = e.value(), data = e.DATA();
    heap = data.data() != v.data() || data.size() != v.size();
    return v;
}

inline bool EdDirectRead::takeValue(cUFEBC& u, Row& r, char* base, const tqXML& q, std::size_t at,
                                    std::string_view v, bool heap, XmlKind kind, bool& hooked,
                                    std::size_t& n) {
    char* p = base + r.offset;
    // The row's own road first: a value it takes at one look is stored here, any other goes the
    // general way below.
    n = 0;
    const Took took = readByRoad(r, p, v, heap, kind, n);
    if (took == Took::Refused) {
        n = r.bytes;
        return false;
    }
    if (took != Took::Value) {
        EdValueRead how;
        how.identifierRule = r.identifierRule;
        // A value that stands once finds its member as the image was: clear. A namespace
        // declaration may follow another into the same member.
        how.cleared = r.once;
        if (!edReadValue(u, *r.field, base, q, at, how)) {
            n = r.bytes; // whatever it may have stored goes with the rest
            return false;
        }
        // A text's room past its value stays clear: the bytes written are its value's.
        n = r.text ? how.textLen : r.bytes;
    }
    if (r.after) {
        r.after(u, base);
        hooked = true;
    }
    return true;
}

inline EdDirectRead::Took EdDirectRead::readByRoad(Row& r, char* p, std::string_view v, bool heap,
                                                   XmlKind kind, std::size_t& n) {
    switch (r.road) {
    case Road::Text: {
        // An identifier of its type is letters and digits alone: it needs no work, and only one
        // that is not is looked at for a reference or a blank to convert.
        const bool id = r.identifierRule != 0;
        const bool ofType = id && edIdentifierReadsBy(r.identifierRule, v);
        if (!ofType && edMayNeedWork(v))
            return Took::Usual;
        // An attribute the schemas limit, or one with a character they do not allow, is held to
        // them the general way.
        if (kind == XmlKind::Attribute && (r.field->schema != nullptr || !edSchemaCharacters(v)))
            return Took::Usual;
        // An attribute longer than its member would be kept cut: another value than the
        // message's.
        if ((v.size() > r.room && r.cutRefused && kind == XmlKind::Attribute) || (id && !ofType) ||
            (r.most != 0 && v.size() > r.most && kind == XmlKind::Attribute))
            return Took::Refused;
        n = v.size() < r.room ? v.size() : r.room;
        copyShort(p, v.data(), n);
        return Took::Value;
    }
    case Road::Whole:
    case Road::Amount: {
        uint64_t x = 0;
        if (!edDigitsValue(v, r.road == Road::Whole ? 10 : 18, x))
            return Took::Usual;
        n = r.bytes;
        if (r.road == Road::Amount) {
            reinterpret_cast<edsum*>(p)->v = static_cast<int64_t>(x);
            return Took::Value;
        }
        if (x > INT32_MAX || (r.identifierRule != 0 && !edIdentifierReadsBy(r.identifierRule, v)))
            return Took::Refused;
        const auto whole = static_cast<int32_t>(x);
        std::memcpy(p, &whole, sizeof whole);
        return Took::Value;
    }
    case Road::Date: {
        // Its text whole in the entry's data, no blanks around it.
        if (v.empty() || heap || edXmlBlank(v.front()) || edXmlBlank(v.back()))
            return Took::Usual;
        int32_t d = 0;
        // The messages of a day mostly carry the same few dates: the row keeps its last one.
        uint64_t head = 0;
        uint16_t tail = 0;
        const bool keyed = v.size() == 10;
        if (keyed) {
            std::memcpy(&head, v.data(), 8);
            std::memcpy(&tail, v.data() + 8, 2);
        }
        if (keyed && r.dateValue != 0 && head == r.dateHead && tail == r.dateTail) {
            d = r.dateValue;
        } else {
            d = edParseDate(v);
            if (d == 0)
                return Took::Refused;
            if (keyed) {
                r.dateHead = head;
                r.dateTail = tail;
                r.dateValue = d;
            }
        }
        std::memcpy(p, &d, sizeof d);
        n = r.bytes;
        return Took::Value;
    }
    case Road::Usual:
        break;
    }
    return Took::Usual;
}

bool EdDirectRead::readRows(cUFEBC& u, Plan& plan, char* base, tqXML& q, std::size_t& pos,
                            bool& hooked) {
    const EdTable& t = *plan.table;
    if (!q.has(pos))
        return false;
    const int L = q.level(pos);
    if (L <= 0)
        return false;
    // The element's name: known by its shared record once one was found to be the table's.
    const uint32_t rootId = q.nameId(pos);
    if (!tqXML::sharedNameId(rootId) || rootId != plan.rootId) {
        const std::string_view root = q.name(pos);
        bool named = sameText(root, plan.name);
        for (const std::string& a : t.alsoRoots)
            named = named || root == a;
        if (!named)
            return false;
        // An element named by one of the further roots is not taken for the table's own.
        if (tqXML::sharedNameId(rootId) && sameText(root, plan.name))
            plan.rootId = rootId;
    }
    if (t.markRoot) {
        marked_.emplace_back(pos, L);
        q.setLevel(pos, -L);
    }
    const std::size_t F = plan.rows.size();
    Row* const rows = plan.rows.data();
    uint16_t* const follows = plan.follows.data();
    Plan** const nestedPlans = plan.nested.data();
    std::size_t next = 0, last = F;
    // The rows taken, a bit each: on the stack for a table of up to 256 rows.
    uint64_t takenSmall[4] = {};
    std::vector<uint64_t> takenBig;
    uint64_t* const taken =
        F <= 256 ? takenSmall : (takenBig.assign((F + 63) / 64, 0), takenBig.data());
    // The position walks in a local of its own: the values written into the record cannot be
    // taken to change it. It is handed back on every way out.
    std::size_t at = pos;
    const auto leave = [&](bool ok) {
        pos = at;
        return ok;
    };
    // The entries of the element, up to its last.
    for (;;) {
        ++at;
        if (!q.has(at))
            break;
        const tqXML::Head head = q.head(at);
        const int lv = head.level;
        if (lv <= L) {
            --at;
            break;
        }
        if (lv > L + 1)
            return leave(false); // below a child no row took: reported by the usual read
        // Names are unique to one row each, so the row found is the row whichever way it is
        // found: first the row that followed the last one last time, then every row from the
        // one after the last, as the usual read searches. A row whose shared name the entry
        // bears is found without a compare of names.
        const uint32_t id = head.name;
        const bool shared = tqXML::sharedNameId(id);
        std::size_t i = follows[last];
        Row* hit = nullptr;
        // (A row bears a name only once it was found among the rows read.)
        if (shared && i < F && rows[i].nameId == id) {
            hit = &rows[i];
        } else if (const uint32_t k = shared ? plan.knownRow(id) : 0) {
            // Another order than last time: the name's row was found before.
            i = k - 1;
            hit = &rows[i];
            follows[last] = static_cast<uint16_t>(i);
            hit->nameId = id;
        } else {
            const std::string_view nm = q.name(at);
            if (i < F && rows[i].read && sameName(*rows[i].field, nm)) {
                hit = &rows[i];
            } else {
                for (std::size_t k = 0; k < F; ++k) {
                    i = next + k < F ? next + k : next + k - F;
                    Row& r = rows[i];
                    if (r.read && ((shared && r.nameId == id) || sameName(*r.field, nm))) {
                        hit = &r;
                        break;
                    }
                }
                if (hit)
                    follows[last] = static_cast<uint16_t>(i);
            }
            if (hit && shared) {
                hit->nameId = id;
                plan.learn(id, i);
            }
        }
        if (!hit || hit->usual)
            return leave(false);
        Row& r = *hit;
        next = i + 1 < F ? i + 1 : 0;
        last = i;
        if (r.once) {
            uint64_t& word = taken[i / 64];
            const uint64_t bit = uint64_t(1) << (i % 64);
            if (word & bit)
                return leave(false); // a value met twice: the usual read says it is ambiguous
            word |= bit;
        }
        // The shape: every entry's name is a shared record, no deeper than it keeps.
        const auto offset = [&](const char* p) {
            return static_cast<uint32_t>(p - static_cast<const char*>(rec_.get()));
        };
        if (recording_) {
            if (!shared || (r.block && recordDepth_ == kShapeDepth))
                recording_ = false;
            else
                building_.checks.push_back({id, lv - recordLevel_, head.kind});
        }
        if (r.block) {
            Plan* nested = nestedPlans[i];
            if (!nested && r.field->nested)
                nested = nestedPlans[i] = planOf(*r.field->nested);
            if (recording_ && nested) {
                building_.steps.push_back(
                    {Step::Open, head.kind, &r, nested, offset(base + r.offset), 0});
                ++recordDepth_;
            }
            std::size_t inner = at;
            const bool ok = nested && readTable(u, *nested, base + r.offset, q, inner, 0);
            at = inner;
            if (!ok)
                return leave(false);
            if (recording_) {
                building_.steps.push_back(
                    {Step::Close, head.kind, &r, nested, offset(base + r.offset), offset(base)});
                --recordDepth_;
            }
        } else {
            // A prefixed namespace declaration ("xmlns:dsig") is never the row's value: passed
            // over, or reported by the usual read where the type says so.
            if (r.field->kind == EdKind::Xmlns && !q.prefix(at).empty()) {
                if (r.field->flags & EDF_PREFIXED)
                    return leave(false);
                if (recording_)
                    building_.steps.push_back(
                        {Step::Skip, head.kind, &r, nullptr, offset(base), 0});
                continue;
            }
            if (recording_)
                building_.steps.push_back({Step::Value, head.kind, &r, nullptr, offset(base), 0});
            bool heap;
            const std::string_view v = valueOf(q, at, heap);
            std::size_t n = 0;
            const bool took = takeValue(u, r, base, q, at, v, heap, head.kind, hooked, n);
            wrote(base + r.offset, n);
            if (!took)
                return leave(false);
            continue;
        }
        if (r.after) {
            r.after(u, base);
            hooked = true;
        }
    }
    return leave(true);
}

} // namespace tq
