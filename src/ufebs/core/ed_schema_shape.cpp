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

// A received value as its type reads it: the references of the first 128 characters read.
std::string readValue(std::string_view v) {
    return v.find('&') == std::string_view::npos
               ? std::string(v)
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
                j = child(j, n, given, path);
            } else {
                ++j;
            }
        }
        if (!fault_.empty())
            return j;
        for (uint16_t a = 0; a < n.attrs; ++a) {
            const ShapeAttr& s = kAttrs[n.firstAttr + a];
            if (s.required && !has(pos, s.name))
                return fail(path, "нет атрибута " + std::string(s.name) + ", обязательного по схеме"), j;
        }
        for (uint16_t c = 0; c < n.children; ++c) {
            const ShapeChild& s = kChildren[n.firstChild + c];
            if (s.required && !(given >> c & 1))
                return fail(path, "нет элемента " + std::string(s.name) + ", обязательного по схеме"), j;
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
            return;
        }
        fail(path, "атрибут " + std::string(name) + " схемой не предусмотрен");
    }

    std::size_t child(std::size_t j, const ShapeNode& n, uint64_t& given,
                      std::string_view path) {
        const std::string_view name = q_.name(j);
        const std::string_view space = ownSpace(j).value_or(spaceOf(q_.prefix(j)));
        const std::string inner = std::string(path) + "/" + std::string(name);
        if (space == kSignatureSpace && n.signatures)
            return skip(j);
        if (space == kEdSpace)
            for (uint16_t c = 0; c < n.children; ++c) {
                const ShapeChild& s = kChildren[n.firstChild + c];
                if (s.name != name)
                    continue;
                given |= uint64_t(1) << c;
                if (s.node < 0)
                    return skip(j);
                return element(j, s.node, inner);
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
