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
    std::string_view values; // the listed values, blank-separated; "" none
    uint8_t digitsLeast, digitsMost; // a run of digits its type's pattern asks (0 0: none)
};

struct ShapeChild {
    std::string_view name;
    int node; // -1: a message the schemas do not give
    bool required;
};

struct ShapeNode {
    uint16_t firstAttr, attrs, firstChild, children;
    bool signatures; // children of the signature's namespace may follow
    bool text;       // an element of text only
    std::string_view values;
    bool russian;
    uint8_t digitsLeast, digitsMost;
};

struct ShapeRoot {
    std::string_view name;
    int node;
};

#include "ufebs/core/ed_schema_shapes.inc"

constexpr ShapeAttr kAttrs[] = {TQ_SHAPE_ATTRS};
constexpr ShapeChild kChildren[] = {TQ_SHAPE_CHILDREN};
constexpr ShapeNode kNodes[] = {TQ_SHAPE_NODES};
constexpr ShapeRoot kRoots[] = {TQ_SHAPE_ROOTS};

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

// The children an element was given and the attributes it has are marked in one word each: no
// shape has more than 64 of either.
constexpr bool attributesFitAWord() {
    for (const ShapeNode& n : kNodes)
        if (n.attrs > 64)
            return false;
    return true;
}
static_assert(attributesFitAWord());

// A received value as its type reads it: the references of the first 128 characters read
// (into `hold` when there are any).
std::string_view readValue(std::string_view v, std::string& hold) {
    if (v.find('&') == std::string_view::npos)
        return v;
    hold = cXML::decodeEntities(v, cXML::Refs::kRefAscii);
    return hold;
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
        int16_t attr; // the attribute's place among the node's; -1 the element's text
    };
    struct Layout {
        std::vector<tqXML::HeadKey> heads;
        std::vector<Check> checks;
        uint32_t stamp = 0;
    };
    // The layout learnt for the node in this walk; nullptr when none was.
    const Layout* layout(int node) const {
        const Layout& l = layouts_[static_cast<std::size_t>(node)];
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

class Walk {
public:
    Walk(const tqXML& q, NameMemo& memo) : q_(q), memo_(memo) {}

    // Holds the element at `pos` to `node`; the position after its subtree. The element's name
    // stands last on the path.
    std::size_t element(std::size_t pos, int node) {
        const ShapeNode& n = kNodes[node];
        const int level = q_.level(pos);
        uint64_t given = 0, seen = 0;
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
                j = child(j, h.name, node, given);
            } else {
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
        if (n.text && (!n.values.empty() || n.russian || n.digitsMost)) {
            note(pos, node, -1);
            const std::string_view v = q_[pos].value();
            if (const int rule = textFault(n, v))
                fail(rule == 1
                         ? "значение \"" + std::string(v.substr(0, 40)) + "\" не из списка схемы"
                     : rule == 2
                         ? std::string("текст вне допустимого схемой (символы, пустой текст)")
                         : "значение \"" + std::string(v.substr(0, 40)) + "\": по схеме " +
                               digitsRule(n.digitsLeast, n.digitsMost));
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
        if (s.values.empty() && !s.digitsMost)
            return;
        note(j, node, a);
        if (const int rule = attributeFault(s, q_.data(j)))
            fail("атрибут " + std::string(s.name) + ": значение \"" +
                 std::string(q_.data(j).substr(0, 40)) +
                 (rule == 1 ? "\" не из списка схемы"
                            : "\", по схеме " + digitsRule(s.digitsLeast, s.digitsMost)));
    }

    // Which rule a value breaks: 0 none, 1 its list, 2 the Russian text, 3 its digits.
    static int attributeFault(const ShapeAttr& s, std::string_view raw) {
        std::string hold;
        const std::string_view v = readValue(raw, hold);
        if (!s.values.empty() && !edValueListed(s.values, v))
            return 1;
        if (s.digitsMost && !digitRun(v, s.digitsLeast, s.digitsMost))
            return 3;
        return 0;
    }
    static int textFault(const ShapeNode& n, std::string_view raw) {
        std::string hold;
        const std::string_view v = readValue(raw, hold);
        if (!n.values.empty() && !edValueListed(n.values, v))
            return 1;
        if (n.russian && !russianText(v))
            return 2;
        if (n.digitsMost && !digitRun(v, n.digitsLeast, n.digitsMost))
            return 3;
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
        if (const NameMemo::Layout* l = memo_.layout(node)) {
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
    bool valuesKeep(std::size_t pos, const NameMemo::Layout& l) const {
        for (const NameMemo::Check& c : l.checks) {
            const ShapeNode& n = kNodes[c.node];
            const std::size_t at = pos + c.at;
            if (c.attr >= 0 ? attributeFault(kAttrs[n.firstAttr + c.attr], q_.data(at)) != 0
                            : textFault(n, q_[at].value()) != 0)
                return false;
        }
        return true;
    }

    std::size_t child(std::size_t j, uint32_t name, int node, uint64_t& given) {
        const ShapeNode& n = kNodes[node];
        const std::optional<std::string_view> own = ownSpace(j);
        // A child that declares its own namespace (a protection code may): the element it is in
        // is not taken as a layout.
        declares_ = declares_ || own.has_value();
        const std::string_view space = own.value_or(spaceOf(q_.prefix(j)));
        if (space == kSignatureSpace && n.signatures)
            return skip(j);
        path_.push_back(q_.name(j));
        std::size_t after = 0;
        if (space == kEdSpace) {
            const int c = memo_.get(memoKey(Ask::Child, node, name), [&] {
                const std::string_view nm = q_.name(j);
                for (uint16_t k = 0; k < n.children; ++k)
                    if (kChildren[n.firstChild + k].name == nm)
                        return static_cast<int>(k);
                return -1;
            });
            if (c >= 0) {
                given |= uint64_t(1) << c;
                const ShapeChild& s = kChildren[n.firstChild + c];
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
