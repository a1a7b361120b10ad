#include "ufebs/core/ed_schema_shape.h"

#include "common/xml.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace tq {

namespace {

struct ShapeAttr {
    std::string_view name;
    bool required;
    std::string_view values;         // the listed values, blank-separated; "" none
    uint8_t digitsLeast, digitsMost; // a run of digits its type's pattern asks (0 0: none)
    uint16_t pattern1, pattern2; // the other patterns its type has (numbers of kPatterns, 0 none)
    uint8_t space;               // its type's blanks: 0 kept, 1 replaced, 2 collapsed
    bool fixed;
    std::string_view fixedValue; // the one value the schema allows, when fixed
};

struct ShapeChild {
    std::string_view name;
    int node; // -1: a message the schemas do not give
    bool required;
    uint16_t rank; // its place in the sequence: a child never follows one of a higher rank
    bool once;     // given at most once
};

struct ShapeNode {
    uint16_t firstAttr, attrs, firstChild, children;
    bool signatures;        // children of the signature's namespace may follow
    uint16_t signatureRank; // and their rank among the children
    bool text;              // an element of text only
    std::string_view values;
    bool russian;
    uint8_t digitsLeast, digitsMost;
    uint16_t pattern1, pattern2;
    uint8_t space;
};

struct ShapeRoot {
    std::string_view name;
    int node;
};

// A pattern of the schemas as an automaton over the bytes of a windows-1251 value: its first
// state and the pattern's own text (for the fault).
struct ShapePattern {
    uint16_t firstState;
    std::string_view text;
};

struct ShapeState {
    uint16_t firstMove, moves;
    bool accepting;
};

struct ShapeMove {
    uint8_t least, most;
    uint16_t next;
};

#include "ufebs/core/ed_schema_shapes.inc"

constexpr ShapeAttr kAttrs[] = {TQ_SHAPE_ATTRS};
constexpr ShapeChild kChildren[] = {TQ_SHAPE_CHILDREN};
constexpr ShapeNode kNodes[] = {TQ_SHAPE_NODES};
constexpr ShapeRoot kRoots[] = {TQ_SHAPE_ROOTS};
constexpr ShapePattern kPatterns[] = {TQ_SHAPE_PATTERNS};
constexpr ShapeState kStates[] = {TQ_SHAPE_STATES};
constexpr ShapeMove kMoves[] = {TQ_SHAPE_MOVES};

// The children an element was given and the attributes it has are marked in one word each: no
// shape has more than 64 of either.
constexpr bool marksFitAWord() {
    for (const ShapeNode& n : kNodes)
        if (n.children > 64 || n.attrs > 64)
            return false;
    return true;
}
static_assert(marksFitAWord());

constexpr std::string_view kEdSpace = "urn:cbr-ru:ed:v2.0";
constexpr std::string_view kSignatureSpace = "urn:cbr-ru:dsig:v1.1";

// A received value as its type reads it: the references of the first 128 characters read
// (into `hold` when there are any).
std::string_view readValue(std::string_view v, std::string& hold) {
    if (v.find('&') == std::string_view::npos)
        return v;
    hold = cXML::decodeEntities(v, cXML::Refs::kRefAscii);
    return hold;
}

// Whether an element whose schema gives it no text keeps to that with the text `raw`: blanks
// (as XML reads its references) where it may have children, nothing at all where it may have
// none either (attributes only).
bool noOwnText(const ShapeNode& n, std::string_view raw) {
    if (n.children == 0 && !n.signatures)
        return raw.empty();
    std::string hold;
    const std::string_view v = readValue(raw, hold);
    return v.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The schemas' Russian text: blanks, then a character that is no blank, printable Latin,
// Cyrillic and "№" only (windows-1251).
bool russianText(std::string_view v) {
    bool seen = false;
    for (const char c : v) {
        const auto b = static_cast<unsigned char>(c);
        if (!((b >= 0x20 && b <= 0x7E) || b >= 0xC0 || b == 0xA8 || b == 0xB8 || b == 0xB9))
            return false;
        seen = seen || b != ' ';
    }
    return seen;
}

// A run of digits of a length from least to most.
bool digitRun(std::string_view v, unsigned least, unsigned most) {
    if (v.size() < least || v.size() > most)
        return false;
    for (const char c : v)
        if (c < '0' || c > '9')
            return false;
    return true;
}

constexpr uint16_t kNoState = 0xFFFF;
static_assert(std::size(kStates) < kNoState);

// The automata laid out for their walk, made once: a step is one look-up, and a state from
// which every byte it takes leads to one next state (the same for all of them) passes over a run
// of such states at once. Its bytes are then only looked up in the run's class, each apart from
// the others, not one state after the other: a digit of an account, a date or a number, and a
// character of a name or a purpose, mostly stand in such runs.
struct Automata {
    std::vector<uint16_t> moves; // by state and byte; kNoState for none
    // Per state: the run from it (its length and the state it ends in; 0 for none) or, for a
    // state whose bytes all lead back to it, `loop`; and the class of bytes it takes.
    struct Run {
        uint16_t len = 0, end = 0, cls = 0;
        bool loop = false;
    };
    std::vector<Run> runs;
    std::vector<std::array<bool, 256>> classes;

    Automata() : moves(std::size(kStates) * 256, kNoState), runs(std::size(kStates)) {
        for (std::size_t s = 0; s < std::size(kStates); ++s)
            for (std::size_t m = kStates[s].firstMove;
                 m < std::size_t(kStates[s].firstMove) + kStates[s].moves; ++m)
                for (unsigned b = kMoves[m].least; b <= kMoves[m].most; ++b)
                    moves[s * 256 + b] = kMoves[m].next;
        // The one next state of every byte a state takes (kNoState when they lead to more than
        // one, or it takes none), and the class of those bytes.
        std::vector<uint16_t> only(std::size(kStates), kNoState);
        std::vector<std::array<bool, 256>> taken(std::size(kStates));
        for (std::size_t s = 0; s < std::size(kStates); ++s) {
            uint16_t next = kNoState;
            bool one = true;
            for (unsigned b = 0; b < 256; ++b) {
                const uint16_t t = moves[s * 256 + b];
                taken[s][b] = t != kNoState;
                if (t == kNoState)
                    continue;
                if (next != kNoState && t != next)
                    one = false;
                next = t;
            }
            if (one)
                only[s] = next;
        }
        const auto classOf = [&](const std::array<bool, 256>& c) {
            for (std::size_t k = 0; k < classes.size(); ++k)
                if (classes[k] == c)
                    return static_cast<uint16_t>(k);
            classes.push_back(c);
            return static_cast<uint16_t>(classes.size() - 1);
        };
        for (std::size_t s = 0; s < std::size(kStates); ++s) {
            if (only[s] == kNoState)
                continue;
            Run& r = runs[s];
            r.cls = classOf(taken[s]);
            if (only[s] == s) {
                r.loop = true;
                continue;
            }
            // Along states that take the same bytes to one next state each, up to one that
            // does not or that leads back to itself.
            std::size_t at = s, len = 0;
            while (only[at] != kNoState && only[at] != at && taken[at] == taken[s] &&
                   len < 0xFFFF) {
                at = only[at];
                ++len;
            }
            r.len = static_cast<uint16_t>(len);
            r.end = static_cast<uint16_t>(at);
        }
    }
};

const Automata& automata() {
    static const Automata a;
    return a;
}

// Whether every byte from p to e is of the class (each looked up apart).
bool allOf(const std::array<bool, 256>& cls, const unsigned char* p, const unsigned char* e) {
    bool all = true;
    for (; p < e; ++p)
        all &= cls[*p];
    return all;
}

// Whether the whole value matches pattern number `n` (1-based).
bool matches(uint16_t n, std::string_view v) {
    const Automata& a = automata();
    std::size_t state = kPatterns[n - 1].firstState;
    const auto* p = reinterpret_cast<const unsigned char*>(v.data());
    const auto* const e = p + v.size();
    while (p < e) {
        const Automata::Run& r = a.runs[state];
        if (r.loop)
            return allOf(a.classes[r.cls], p, e) && kStates[state].accepting;
        if (r.len > 1 && e - p >= r.len) {
            if (!allOf(a.classes[r.cls], p, p + r.len))
                return false;
            p += r.len;
            state = r.end;
            continue;
        }
        state = a.moves[state * 256 + *p++];
        if (state == kNoState)
            return false;
    }
    return kStates[state].accepting;
}

// The value a pattern or a fixed value is held to: the document's line breaks (and, in an
// attribute, its tabs) as XML reads them, the references read, then the blanks as the value's
// type treats them.
std::string lexicalCopy(std::string_view raw, bool attribute, uint8_t space);

// Whether a value needs no change to be that value (as most do): it holds no reference (so
// readValue() leaves it as well), no line break or tab that XML or its type's blanks change,
// and no blank its type drops. Eight bytes at a time: a word that holds a byte below a blank,
// an "&" or (where blanks are dropped) a blank is looked at byte by byte from its start on.
bool plainValue(std::string_view raw, bool attribute, uint8_t space) {
    if (space >= 2 && !raw.empty() && (raw.front() == ' ' || raw.back() == ' '))
        return false;
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const auto hasByte = [&](uint64_t w, unsigned char b) {
        const uint64_t x = w ^ (kOnes * b);
        return (x - kOnes) & ~x & kHigh;
    };
    std::size_t i = 0;
    for (; i + 8 <= raw.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, raw.data() + i, 8);
        const uint64_t below = (w - kOnes * 0x20) & ~w & kHigh;
        if (below | hasByte(w, '&') | (space == 2 ? hasByte(w, ' ') : 0))
            break;
    }
    for (; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '&' || c == '\r' || ((attribute || space) && (c == '\n' || c == '\t')) ||
            (space == 2 && c == ' ' && i > 0 && raw[i - 1] == ' '))
            return false;
    }
    return true;
}

// The same without a copy for a value that needs no change (as most do): `hold` keeps a changed
// one.
std::string_view lexical(std::string_view raw, bool attribute, uint8_t space, std::string& hold) {
    if (plainValue(raw, attribute, space))
        return raw;
    hold = lexicalCopy(raw, attribute, space);
    return hold;
}

std::string lexicalCopy(std::string_view raw, bool attribute, uint8_t space) {
    std::string v;
    v.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\r') {
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
            c = '\n';
        }
        if (attribute && (c == '\n' || c == '\t'))
            c = ' ';
        v += c;
    }
    if (v.find('&') != std::string::npos)
        v = cXML::decodeEntities(v, cXML::Refs::kRefUnicode);
    if (space == 0)
        return v;
    for (char& c : v)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    if (space == 1)
        return v;
    std::string out;
    out.reserve(v.size());
    for (const char c : v)
        if (c != ' ' || (!out.empty() && out.back() != ' '))
            out += c;
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The first of a value's patterns it does not match (0 when it matches them all).
uint16_t unmatched(uint16_t p1, uint16_t p2, std::string_view v) {
    if (p1 && !matches(p1, v))
        return p1;
    if (p2 && !matches(p2, v))
        return p2;
    return 0;
}

std::string patternRule(uint16_t n) {
    return "не по шаблону схемы " + std::string(kPatterns[n - 1].text);
}

std::string digitsRule(unsigned least, unsigned most) {
    return least == most ? std::to_string(least) + " цифр"
                         : "от " + std::to_string(least) + " до " + std::to_string(most) + " цифр";
}

// What a name of the queue (its record) is to a shape, found once per walk: a packet of
// thousands of payments meets the same few dozen names in the same few shapes over and over.
// The answers are asked by the shape's node and the name's record; a record stands for one
// prefix and name while the queue is walked.
class NameMemo {
public:
    // A new walk: nothing found before holds (a record of a queue's own may name another name
    // in the next queue).
    void renew() {
        if (++stamp_ == 0) {
            for (Slot& s : slots_)
                s.stamp = 0;
            for (Layout& l : layouts_)
                l.stamp = 0;
            stamp_ = 1;
        }
    }
    // The answer kept for `key`, computing it with `find()` the first time. A table that has
    // no room near the key's place answers without keeping it.
    template <class Find> int get(uint64_t key, Find&& find) {
        uint64_t h = key * 0x9E3779B97F4A7C15ull;
        std::size_t at = static_cast<std::size_t>(h >> (64 - kBits));
        for (int probe = 0; probe < kProbes; ++probe, at = (at + 1) & (kSlots - 1)) {
            Slot& s = slots_[at];
            if (s.stamp == stamp_ && s.key == key)
                return s.value;
            if (s.stamp != stamp_) {
                s = {key, find(), stamp_};
                return s.value;
            }
        }
        return find();
    }

    // What a walk learnt of one shape's element whose subtree passed: the heads of the entries
    // below it (their name records, levels and kinds, tqXML::headKey) and where in them a value
    // is to be checked, and by which rule. An element of that shape whose entries bear the same
    // heads keeps to the shape as that one did in everything but its values, so only those are
    // checked again: a packet's payments are one shape over and over.
    struct Check {
        uint32_t at;  // the entry, counted from the element (0 the element itself)
        int16_t node; // the shape node of the element the value belongs to
        int16_t attr; // the attribute's place among the node's; -1 the element's text, kNoText
                      // its text held to be blanks only
        // The last value that kept to the rule here, where the queue holds it: a value the
        // queue holds once for all the entries that bear it (a date, a code, a bank) is the same
        // bytes at the same place, and keeps to the rule again. Valid for the walk it was
        // learnt in (the queue does not change while it is walked).
        const char* kept = nullptr;
        uint32_t keptLen = 0;
    };
    struct Layout {
        std::vector<tqXML::HeadKey> heads;
        std::vector<Check> checks;
        uint32_t stamp = 0;
    };
    // The layout learnt for the node in this walk; nullptr when none was.
    Layout* layout(int node) {
        Layout& l = layouts_[static_cast<std::size_t>(node)];
        return l.stamp == stamp_ ? &l : nullptr;
    }
    Layout& learn(int node) {
        Layout& l = layouts_[static_cast<std::size_t>(node)];
        l.stamp = stamp_;
        return l;
    }

private:
    std::vector<Layout> layouts_ = std::vector<Layout>(std::size(kNodes));
    static constexpr unsigned kBits = 10;
    static constexpr std::size_t kSlots = std::size_t(1) << kBits;
    static constexpr int kProbes = 8;
    struct Slot {
        uint64_t key = 0;
        int value = 0;
        uint32_t stamp = 0;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
    uint32_t stamp_ = 0;
};

// What the memo is asked, beside the node and the record.
enum class Ask : uint64_t { Attribute = 1, Child = 2, Declares = 3 };

uint64_t memoKey(Ask ask, int node, uint32_t name) {
    return static_cast<uint64_t>(ask) << 62 | static_cast<uint64_t>(node + 1) << 32 | name;
}

// An attribute's place among its node's, or one of these.
constexpr int kNotOurs = -2; // a namespace declaration or an attribute of another namespace
constexpr int kUnknown = -1; // an attribute the schema does not give the element
// The place of a check of a learnt layout that holds an element's text to be blanks only.
constexpr int16_t kNoText = -2;
constexpr const char* kNoTextFault = "текст схемой здесь не предусмотрен";

class Walk {
public:
    Walk(const tqXML& q, NameMemo& memo) : q_(q), memo_(memo) {}

    // Holds the element at `pos` to `node`; the position after its subtree. The element's name
    // stands last on the path.
    std::size_t element(std::size_t pos, int node) {
        const ShapeNode& n = kNodes[node];
        const int level = q_.level(pos);
        uint64_t given = 0, seen = 0;
        bool hasChild = false;
        Order order;
        std::size_t j = pos + 1;
        while (q_.has(j) && fault_.empty()) {
            const tqXML::Head h = q_.head(j);
            if (h.level <= level)
                break;
            if (h.level != level + 1) {
                ++j;
                continue;
            }
            if (h.kind == XmlKind::Attribute) {
                attribute(j, h.name, node, seen);
                ++j;
            } else if (h.kind == XmlKind::Element) {
                hasChild = true;
                j = child(j, h.name, node, given, order);
            } else {
                // A CDATA section is text, even an empty one.
                if (h.kind == XmlKind::CData && !n.text)
                    return fail(kNoTextFault), j;
                ++j;
            }
        }
        if (!fault_.empty())
            return j;
        for (uint16_t a = 0; a < n.attrs; ++a) {
            const ShapeAttr& s = kAttrs[n.firstAttr + a];
            if (s.required && !(seen >> a & 1))
                return fail("нет атрибута " + std::string(s.name) + ", обязательного по схеме"), j;
        }
        for (uint16_t c = 0; c < n.children; ++c) {
            const ShapeChild& s = kChildren[n.firstChild + c];
            if (s.required && !(given >> c & 1))
                return fail("нет элемента " + std::string(s.name) + ", обязательного по схеме"), j;
        }
        // A text of its own where the schema gives the element none (children or attributes
        // only). The reader keeps the text of an element without children alone.
        if (!n.text) {
            if (!hasChild) {
                note(pos, node, kNoText);
                if (!noOwnText(n, q_[pos].value()))
                    fail(kNoTextFault);
            }
            return j;
        }
        if (!n.values.empty() || n.russian || n.digitsMost || n.pattern1) {
            note(pos, node, -1);
            const std::string_view v = q_[pos].value();
            if (const int rule = textFault(n, v))
                fail(rule == kListed
                         ? "значение \"" + std::string(v.substr(0, 40)) + "\" не из списка схемы"
                     : rule == kRussian
                         ? std::string("текст вне допустимого схемой (символы, пустой текст)")
                     : rule == kDigits
                         ? "значение \"" + std::string(v.substr(0, 40)) + "\": по схеме " +
                               digitsRule(n.digitsLeast, n.digitsMost)
                         : "значение \"" + std::string(v.substr(0, 40)) + "\" " +
                               patternRule(rule - kPattern));
        }
        return j;
    }

    const std::string& fault() const { return fault_; }

    // The message's or packet's root: its name begins the path, and its namespace
    // declarations give its prefixes (the documents declare theirs there).
    void enter(std::size_t pos) {
        path_.push_back(q_.name(pos));
        const int level = q_.level(pos);
        for (std::size_t j = pos + 1;
             q_.has(j) && q_.level(j) == level + 1 && q_.kind(j) == XmlKind::Attribute; ++j)
            if (q_.name(j) == "xmlns")
                spaces_.push_back({std::string(q_.prefix(j)), std::string(q_.data(j))});
    }

private:
    struct Space {
        std::string prefix, uri;
    };

    std::string_view spaceOf(std::string_view prefix) const {
        for (auto s = spaces_.rbegin(); s != spaces_.rend(); ++s)
            if (s->prefix == prefix)
                return s->uri;
        return prefix.empty() || prefix == "ed" ? kEdSpace : std::string_view();
    }

    // The namespace an element declares for its own prefix, if it does.
    std::optional<std::string_view> ownSpace(std::size_t pos) const {
        const int level = q_.level(pos);
        const std::string_view prefix = q_.prefix(pos);
        for (std::size_t j = pos + 1; q_.has(j); ++j) {
            const tqXML::Head h = q_.head(j);
            if (h.level != level + 1 || h.kind != XmlKind::Attribute)
                break;
            if (memo_.get(memoKey(Ask::Declares, 0, h.name),
                          [&] { return q_.name(j) == "xmlns" ? 1 : 0; }) &&
                q_.prefix(j) == prefix)
                return q_.data(j);
        }
        return std::nullopt;
    }

    void attribute(std::size_t j, uint32_t name, int node, uint64_t& seen) {
        const ShapeNode& n = kNodes[node];
        const int a = memo_.get(memoKey(Ask::Attribute, node, name), [&] {
            const std::string_view nm = q_.name(j);
            // Namespace declarations and attributes of other namespaces (xsi) are the XML's
            // own.
            if (nm == "xmlns" || !q_.prefix(j).empty())
                return kNotOurs;
            for (uint16_t k = 0; k < n.attrs; ++k)
                if (kAttrs[n.firstAttr + k].name == nm)
                    return static_cast<int>(k);
            return kUnknown;
        });
        if (a == kNotOurs)
            return;
        if (a == kUnknown) {
            fail("атрибут " + std::string(q_.name(j)) + " схемой не предусмотрен");
            return;
        }
        seen |= uint64_t(1) << a;
        const ShapeAttr& s = kAttrs[n.firstAttr + a];
        if (s.values.empty() && !s.digitsMost && !s.fixed && !s.pattern1)
            return;
        note(j, node, a);
        const int rule = attributeFault(s, q_.data(j));
        if (!rule)
            return;
        const std::string said =
            "атрибут " + std::string(s.name) + ": значение \"" + std::string(q_.data(j).substr(0, 40));
        fail(rule == kListed   ? said + "\" не из списка схемы"
             : rule == kDigits ? said + "\", по схеме " + digitsRule(s.digitsLeast, s.digitsMost)
             : rule == kFixed  ? said + "\", по схеме только \"" + std::string(s.fixedValue) + "\""
                               : said + "\" " + patternRule(rule - kPattern));
    }

    // Which rule a value breaks: 0 none, else one of these (kPattern + the pattern's number
    // for a pattern).
    static constexpr int kListed = 1, kRussian = 2, kDigits = 3, kFixed = 4, kPattern = 5;

    static int attributeFault(const ShapeAttr& s, std::string_view raw) {
        std::string hold;
        // A value that needs no change is read as it stands, once.
        const bool plain = plainValue(raw, true, s.space);
        const std::string_view v = plain ? raw : readValue(raw, hold);
        if (!s.values.empty() && !edValueListed(s.values, v))
            return kListed;
        if (s.digitsMost && !digitRun(v, s.digitsLeast, s.digitsMost))
            return kDigits;
        if (!s.fixed && !s.pattern1)
            return 0;
        std::string kept;
        const std::string_view l = plain ? raw : lexical(raw, true, s.space, kept);
        if (s.fixed && l != s.fixedValue)
            return kFixed;
        if (const uint16_t p = unmatched(s.pattern1, s.pattern2, l))
            return kPattern + p;
        return 0;
    }
    static int textFault(const ShapeNode& n, std::string_view raw) {
        std::string hold;
        const bool plain = plainValue(raw, false, n.space);
        const std::string_view v = plain ? raw : readValue(raw, hold);
        if (!n.values.empty() && !edValueListed(n.values, v))
            return kListed;
        if (n.russian && !russianText(v))
            return kRussian;
        if (n.digitsMost && !digitRun(v, n.digitsLeast, n.digitsMost))
            return kDigits;
        if (!n.pattern1)
            return 0;
        std::string kept;
        if (const uint16_t p =
                unmatched(n.pattern1, n.pattern2, plain ? raw : lexical(raw, false, n.space, kept)))
            return kPattern + p;
        return 0;
    }

    // While an element's layout is learnt: the value at `pos` is checked by that rule.
    void note(std::size_t pos, int node, int attr) {
        if (learning_)
            learning_->checks.push_back({static_cast<uint32_t>(pos - learnFrom_),
                                         static_cast<int16_t>(node), static_cast<int16_t>(attr)});
    }

    // The element at `pos` of shape `node`, by the layout learnt for the shape when its entries
    // bear the same heads (only its values checked), else walked whole (and its layout learnt,
    // when no other is being learnt and it passes); the position after its subtree.
    std::size_t learntElement(std::size_t pos, int node) {
        if (learning_)
            return element(pos, node);
        const int level = q_.level(pos);
        if (NameMemo::Layout* l = memo_.layout(node)) {
            const std::size_t n = l->heads.size();
            const tqXML::Run run = q_.run(pos + 1, n);
            if (run && run.heads(l->heads.data(), n) &&
                (!q_.has(pos + n + 1) || q_.level(pos + n + 1) <= level) && valuesKeep(pos, *l))
                return pos + n + 1;
        }
        NameMemo::Layout& l = memo_.learn(node);
        l.checks.clear();
        learning_ = &l;
        learnFrom_ = pos;
        declares_ = false;
        const std::size_t end = element(pos, node);
        learning_ = nullptr;
        // An element below it that declares its own namespace (a skipped one included) is in a
        // namespace its heads do not say: such an element is not taken as a layout. (Other
        // declarations below the message's root give nothing a namespace here, and its own is
        // looked at for each element of the shape before its layout is.)
        const std::size_t n = end - pos - 1;
        if (!fault_.empty() || declares_ || n < kLeastLearnt || n > kMostLearnt) {
            l.stamp = 0;
            return end;
        }
        l.heads.resize(n);
        q_.everyHead(pos + 1, n, [&](std::size_t k, const tqXML::Head& h) {
            l.heads[k] = tqXML::headKey(h.name, h.level, h.kind);
            return true;
        });
        return end;
    }

    // Whether every value the layout checks keeps to its rule.
    bool valuesKeep(std::size_t pos, NameMemo::Layout& l) const {
        for (NameMemo::Check& c : l.checks) {
            const ShapeNode& n = kNodes[c.node];
            const std::size_t at = pos + c.at;
            const std::string_view v = c.attr >= 0 ? q_.data(at) : q_[at].value();
            if (v.data() && v.data() == c.kept && v.size() == c.keptLen)
                continue;
            if (c.attr >= 0   ? attributeFault(kAttrs[n.firstAttr + c.attr], v) != 0
                : c.attr == kNoText ? !noOwnText(n, v)
                                    : textFault(n, v) != 0)
                return false;
            c.kept = v.data();
            c.keptLen = static_cast<uint32_t>(v.size());
        }
        return true;
    }

    // The children of an element met so far: the rank of the last one and its name.
    struct Order {
        uint16_t rank = 0;
        std::string_view last;
    };

    std::size_t child(std::size_t j, uint32_t name, int node, uint64_t& given, Order& order) {
        const ShapeNode& n = kNodes[node];
        const std::optional<std::string_view> own = ownSpace(j);
        // A child that declares its own namespace (a protection code may): the element it is in
        // is not taken as a layout.
        declares_ = declares_ || own.has_value();
        const std::string_view space = own.value_or(spaceOf(q_.prefix(j)));
        if (space == kSignatureSpace && n.signatures) {
            if (order.rank > n.signatureRank) {
                path_.push_back(q_.name(j));
                fail("элемент не на своем месте: по схеме он идет до " + std::string(order.last));
                path_.pop_back();
            } else {
                order = {n.signatureRank, q_.name(j)};
            }
            return skip(j);
        }
        path_.push_back(q_.name(j));
        std::size_t after = 0;
        if (space == kEdSpace) {
            const int first = memo_.get(memoKey(Ask::Child, node, name), [&] {
                const std::string_view nm = q_.name(j);
                for (uint16_t k = 0; k < n.children; ++k)
                    if (kChildren[n.firstChild + k].name == nm)
                        return static_cast<int>(k);
                return -1;
            });
            if (first >= 0) {
                // The child of that name whose place is not before the last one's and that was
                // not given already where the schema allows it once; a name the sequence has
                // twice is the later one once the first is passed.
                int found = -1;
                bool again = false;
                for (uint16_t c = static_cast<uint16_t>(first); c < n.children && found < 0; ++c) {
                    const ShapeChild& s = kChildren[n.firstChild + c];
                    if (c != first && s.name != q_.name(j))
                        continue;
                    if (s.rank < order.rank)
                        continue;
                    if (s.once && (given >> c & 1))
                        again = true;
                    else
                        found = c;
                }
                if (found < 0) {
                    fail(again ? std::string("элемент дан второй раз, по схеме он один")
                               : "элемент не на своем месте: по схеме он идет до " +
                                     std::string(order.last));
                    path_.pop_back();
                    return skip(j);
                }
                given |= uint64_t(1) << found;
                const ShapeChild& s = kChildren[n.firstChild + found];
                order = {s.rank, q_.name(j)};
                after = s.node < 0 ? skip(j) : learntElement(j, s.node);
                path_.pop_back();
                return after;
            }
        }
        fail("элемент схемой здесь не предусмотрен");
        path_.pop_back();
        return skip(j);
    }

    std::size_t skip(std::size_t j) const {
        const std::size_t end = q_.subtreeEnd(j);
        return (end > j ? end : j) + 1;
    }

    // The first fault found, said of the element the path ends with.
    void fail(const std::string& why) {
        if (!fault_.empty())
            return;
        for (std::size_t k = 0; k < path_.size(); ++k) {
            if (k)
                fault_ += '/';
            fault_ += path_[k];
        }
        fault_ += ": " + why;
    }

    // Elements of fewer entries are walked whole each time; a layout is made of at most so many.
    static constexpr std::size_t kLeastLearnt = 8;
    static constexpr std::size_t kMostLearnt = 4096;

    const tqXML& q_;
    NameMemo& memo_;
    NameMemo::Layout* learning_ = nullptr;
    std::size_t learnFrom_ = 0;
    bool declares_ = false;
    std::vector<Space> spaces_;
    std::vector<std::string_view> path_;
    std::string fault_;
};

} // namespace

bool edValueListed(std::string_view values, std::string_view v) {
    for (std::size_t at = 0; at <= values.size();) {
        std::size_t e = values.find(' ', at);
        if (e == std::string_view::npos)
            e = values.size();
        if (values.substr(at, e - at) == v)
            return true;
        at = e + 1;
    }
    return false;
}

std::string edSchemaShapeFault(const tqXML& q, std::size_t pos) {
    if (!q.has(pos) || q.kind(pos) != XmlKind::Element)
        return {};
    const std::string_view name = q.name(pos);
    const auto root = std::find_if(std::begin(kRoots), std::end(kRoots),
                                   [&](const ShapeRoot& r) { return r.name == name; });
    if (root == std::end(kRoots))
        return {};
    // One memo per thread, kept from one walk to the next (its table is made once).
    thread_local NameMemo memo;
    memo.renew();
    Walk w(q, memo);
    w.enter(pos);
    w.element(pos, root->node);
    return w.fault();
}

} // namespace tq
