#include "ufebs/core/ed_schema_shape.h"

#include "common/xml.h"

#include <algorithm>
#include <cstdint>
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

// The children an element was given are marked in one word: no shape has more than 64.
constexpr bool childrenFitAWord() {
    for (const ShapeNode& n : kNodes)
        if (n.children > 64)
            return false;
    return true;
}
static_assert(childrenFitAWord());

constexpr std::string_view kEdSpace = "urn:cbr-ru:ed:v2.0";
constexpr std::string_view kSignatureSpace = "urn:cbr-ru:dsig:v1.1";

// A received value as its type reads it: the references of the first 128 characters read.
std::string readValue(std::string_view v) {
    return v.find('&') == std::string_view::npos ? std::string(v)
                                                 : cXML::decodeEntities(v, cXML::Refs::kRefAscii);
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

// The automata's moves laid out for each state and byte, made once: a step is one look-up.
constexpr uint16_t kNoState = 0xFFFF;
static_assert(std::size(kStates) < kNoState);

const std::vector<uint16_t>& denseMoves() {
    static const std::vector<uint16_t> dense = [] {
        std::vector<uint16_t> d(std::size(kStates) * 256, kNoState);
        for (std::size_t s = 0; s < std::size(kStates); ++s)
            for (std::size_t m = kStates[s].firstMove;
                 m < std::size_t(kStates[s].firstMove) + kStates[s].moves; ++m)
                for (unsigned b = kMoves[m].least; b <= kMoves[m].most; ++b)
                    d[s * 256 + b] = kMoves[m].next;
        return d;
    }();
    return dense;
}

// Whether the whole value matches pattern number `n` (1-based): one step a byte.
bool matches(uint16_t n, std::string_view v) {
    const std::vector<uint16_t>& dense = denseMoves();
    std::size_t state = kPatterns[n - 1].firstState;
    for (const char c : v) {
        state = dense[state * 256 + static_cast<unsigned char>(c)];
        if (state == kNoState)
            return false;
    }
    return kStates[state].accepting;
}

// The value a pattern or a fixed value is held to: the document's line breaks (and, in an
// attribute, its tabs) as XML reads them, the references read, then the blanks as the value's
// type treats them.
std::string lexicalCopy(std::string_view raw, bool attribute, uint8_t space);

// The same without a copy for a value that needs no change (as most do): `hold` keeps a changed
// one.
std::string_view lexical(std::string_view raw, bool attribute, uint8_t space, std::string& hold) {
    bool plain = raw.empty() || space < 2 || (raw.front() != ' ' && raw.back() != ' ');
    for (std::size_t i = 0; plain && i < raw.size(); ++i) {
        const char c = raw[i];
        plain = c != '&' && c != '\r' && !((attribute || space) && (c == '\n' || c == '\t')) &&
                !(space == 2 && c == ' ' && i > 0 && raw[i - 1] == ' ');
    }
    if (plain)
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

class Walk {
public:
    explicit Walk(const tqXML& q) : q_(q) {}

    // Holds the element at `pos` to `node`; the position after its subtree.
    std::size_t element(std::size_t pos, int node, std::string_view path) {
        const ShapeNode& n = kNodes[node];
        const int level = q_.level(pos);
        uint64_t given = 0;
        Order order;
        std::size_t j = pos + 1;
        while (q_.has(j) && q_.level(j) > level && fault_.empty()) {
            if (q_.level(j) != level + 1) {
                ++j;
                continue;
            }
            const XmlKind k = q_.kind(j);
            if (k == XmlKind::Attribute) {
                attribute(j, n, path);
                ++j;
            } else if (k == XmlKind::Element) {
                j = child(j, n, given, order, path);
            } else {
                ++j;
            }
        }
        if (!fault_.empty())
            return j;
        for (uint16_t a = 0; a < n.attrs; ++a) {
            const ShapeAttr& s = kAttrs[n.firstAttr + a];
            if (s.required && !has(pos, s.name))
                return fail(path,
                            "нет атрибута " + std::string(s.name) + ", обязательного по схеме"),
                       j;
        }
        for (uint16_t c = 0; c < n.children; ++c) {
            const ShapeChild& s = kChildren[n.firstChild + c];
            if (s.required && !(given >> c & 1))
                return fail(path,
                            "нет элемента " + std::string(s.name) + ", обязательного по схеме"),
                       j;
        }
        if (n.text) {
            const std::string_view v = q_[pos].value();
            if (!n.values.empty() && !edValueListed(n.values, readValue(v)))
                fail(path, "значение \"" + std::string(v.substr(0, 40)) + "\" не из списка схемы");
            else if (n.russian && !russianText(readValue(v)))
                fail(path, "текст вне допустимого схемой (символы, пустой текст)");
            else if (n.digitsMost && !digitRun(readValue(v), n.digitsLeast, n.digitsMost))
                fail(path, "значение \"" + std::string(v.substr(0, 40)) + "\": по схеме " +
                               digitsRule(n.digitsLeast, n.digitsMost));
            else if (std::string hold;
                     const uint16_t p = n.pattern1 ? unmatched(n.pattern1, n.pattern2,
                                                               lexical(v, false, n.space, hold))
                                                   : 0)
                fail(path, "значение \"" + std::string(v.substr(0, 40)) + "\" " + patternRule(p));
        }
        return j;
    }

    const std::string& fault() const { return fault_; }

    // The namespace declarations of an element, for its prefixes (the message's root and the
    // packet's: the documents declare theirs there).
    void declare(std::size_t pos) {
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
        for (std::size_t j = pos + 1;
             q_.has(j) && q_.level(j) == level + 1 && q_.kind(j) == XmlKind::Attribute; ++j)
            if (q_.name(j) == "xmlns" && q_.prefix(j) == prefix)
                return q_.data(j);
        return std::nullopt;
    }

    bool has(std::size_t pos, std::string_view name) const {
        const int level = q_.level(pos);
        for (std::size_t j = pos + 1;
             q_.has(j) && q_.level(j) == level + 1 && q_.kind(j) == XmlKind::Attribute; ++j)
            if (q_.name(j) == name && q_.prefix(j).empty())
                return true;
        return false;
    }

    void attribute(std::size_t j, const ShapeNode& n, std::string_view path) {
        const std::string_view name = q_.name(j);
        // Namespace declarations and attributes of other namespaces (xsi) are the XML's own.
        if (name == "xmlns" || !q_.prefix(j).empty())
            return;
        for (uint16_t a = 0; a < n.attrs; ++a) {
            const ShapeAttr& s = kAttrs[n.firstAttr + a];
            if (s.name != name)
                continue;
            const std::string v = readValue(q_.data(j));
            if (!s.values.empty() && !edValueListed(s.values, v))
                fail(path, "атрибут " + std::string(name) + ": значение \"" +
                               std::string(q_.data(j).substr(0, 40)) + "\" не из списка схемы");
            else if (s.digitsMost && !digitRun(v, s.digitsLeast, s.digitsMost))
                fail(path, "атрибут " + std::string(name) + ": значение \"" +
                               std::string(q_.data(j).substr(0, 40)) + "\", по схеме " +
                               digitsRule(s.digitsLeast, s.digitsMost));
            else if (s.fixed || s.pattern1) {
                std::string hold;
                const std::string_view l = lexical(q_.data(j), true, s.space, hold);
                if (s.fixed && l != s.fixedValue)
                    fail(path, "атрибут " + std::string(name) + ": значение \"" +
                                   std::string(q_.data(j).substr(0, 40)) +
                                   "\", по схеме только \"" + std::string(s.fixedValue) + "\"");
                else if (const uint16_t p = unmatched(s.pattern1, s.pattern2, l))
                    fail(path, "атрибут " + std::string(name) + ": значение \"" +
                                   std::string(q_.data(j).substr(0, 40)) + "\" " + patternRule(p));
            }
            return;
        }
        fail(path, "атрибут " + std::string(name) + " схемой не предусмотрен");
    }

    // The children of an element met so far: the rank of the last one and its name.
    struct Order {
        uint16_t rank = 0;
        std::string_view last;
    };

    std::size_t child(std::size_t j, const ShapeNode& n, uint64_t& given, Order& order,
                      std::string_view path) {
        const std::string_view name = q_.name(j);
        const std::string_view space = ownSpace(j).value_or(spaceOf(q_.prefix(j)));
        const std::string inner = std::string(path) + "/" + std::string(name);
        if (space == kSignatureSpace && n.signatures) {
            if (order.rank > n.signatureRank) {
                fail(inner,
                     "элемент не на своем месте: по схеме он идет до " + std::string(order.last));
                return skip(j);
            }
            order = {n.signatureRank, name};
            return skip(j);
        }
        if (space == kEdSpace) {
            // The child of that name whose place is not before the last one's and that was not
            // given already where the schema allows it once; a name the sequence has twice is
            // the later one once the first is passed.
            int first = -1, found = -1;
            bool again = false;
            for (uint16_t c = 0; c < n.children && found < 0; ++c) {
                const ShapeChild& s = kChildren[n.firstChild + c];
                if (s.name != name)
                    continue;
                if (first < 0)
                    first = c;
                if (s.rank < order.rank)
                    continue;
                if (s.once && (given >> c & 1))
                    again = true;
                else
                    found = c;
            }
            if (first >= 0) {
                if (found < 0) {
                    fail(inner, again ? std::string("элемент дан второй раз, по схеме он один")
                                      : "элемент не на своем месте: по схеме он идет до " +
                                            std::string(order.last));
                    return skip(j);
                }
                const ShapeChild& s = kChildren[n.firstChild + found];
                given |= uint64_t(1) << found;
                order = {s.rank, name};
                if (s.node < 0)
                    return skip(j);
                return element(j, s.node, inner);
            }
        }
        fail(inner, "элемент схемой здесь не предусмотрен");
        return skip(j);
    }

    std::size_t skip(std::size_t j) const {
        const int level = q_.level(j);
        ++j;
        while (q_.has(j) && q_.level(j) > level)
            ++j;
        return j;
    }

    void fail(std::string_view path, const std::string& why) {
        if (fault_.empty())
            fault_ = std::string(path) + ": " + why;
    }

    const tqXML& q_;
    std::vector<Space> spaces_;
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
    Walk w(q);
    w.declare(pos);
    w.element(pos, root->node, name);
    return w.fault();
}

} // namespace tq
