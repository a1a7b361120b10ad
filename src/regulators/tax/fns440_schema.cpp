// A parsed 440-P file held to the schema of its document, by the rule table.
#include "regulators/tax/fns440_schema.h"

#include "platform/field_checks.h"
#include "platform/number_text.h"
#include "regulators/tax/fns440_reader.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace tq::modules::tax::xsd {

namespace {

constexpr std::string_view kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
constexpr uint16_t kUnbounded = 0xFFFF;

bool xmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Names compared as the schemas' names mostly differ: their sizes and last bytes first (many
// share their first letters and their size).
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || a.back() == b.back()) && a == b;
}

bool blankOnly(std::string_view v) {
    return std::all_of(v.begin(), v.end(), xmlBlank);
}

// The value of a type that is not a string, as the schema reads it: blanks around it dropped.
std::string_view collapsed(std::string_view v) {
    while (!v.empty() && xmlBlank(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && xmlBlank(v.back()))
        v.remove_suffix(1);
    return v;
}

std::span<const std::string_view> codesOf(const SimpleType& t) {
    return {kCodes + t.firstCode, t.codeCount};
}

// A value refused by a facet no shared check knows, in the shared checks' words.
std::string refusedBy(std::string_view field, std::string_view rule, std::string_view v) {
    std::string shown(v.substr(0, std::min<std::size_t>(v.size(), 40)));
    if (v.size() > 40)
        shown += "...";
    return std::string(field) + ": " + std::string(rule) + ". Введено \"" + shown + "\"";
}

// A decimal number of the schema: an optional sign, digits with an optional point. Its digits
// counted as the schema counts them (no leading zeros, no trailing zeros after the point).
bool decimalDigits(std::string_view v, bool integer, int& total, int& fraction, bool& negative) {
    negative = false;
    if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
        negative = v[0] == '-';
        v.remove_prefix(1);
    }
    const std::size_t point = integer ? std::string_view::npos : v.find('.');
    std::string_view whole = v.substr(0, point);
    std::string_view part = point == std::string_view::npos ? std::string_view() : v.substr(point + 1);
    if (whole.empty() && part.empty())
        return false;
    if ((!whole.empty() && !digitsOnly(whole)) || (!part.empty() && !digitsOnly(part)))
        return false;
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    while (!part.empty() && part.back() == '0')
        part.remove_suffix(1);
    total = int(whole.size() + part.size());
    fraction = int(part.size());
    if (whole.empty() && part.empty())
        negative = false; // "-0" is 0
    return true;
}

// A whole number's value compared with a bound (both digit strings without leading zeros).
int compareWhole(std::string_view a, std::string_view b) {
    while (a.size() > 1 && a.front() == '0')
        a.remove_prefix(1);
    while (b.size() > 1 && b.front() == '0')
        b.remove_prefix(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

std::string ofChars(int n) {
    return std::to_string(n) + " знак" + (n % 10 == 1 && n % 100 != 11 ? ""
                                          : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)
                                              ? "а"
                                              : "ов");
}

// A value held to its simple type: empty, or the refusal naming the field and the rule.
std::string checkValue(std::string_view field, uint16_t typeIndex, std::string_view raw) {
    const SimpleType& t = kTypes[typeIndex];
    std::string decodedCopy;
    if (fns440HasAmpersand(raw)) {
        decodedCopy = fns440Decoded(raw);
        raw = decodedCopy;
    }
    const std::string_view v = t.base == Base::String ? raw : collapsed(raw);
    switch (t.base) {
    case Base::String:
        break;
    case Base::Date:
        if (v.empty())
            return checks::required(field, v);
        if (std::string why = checks::isoDate(field, v); !why.empty())
            return why;
        break;
    case Base::Decimal:
    case Base::Integer:
    case Base::NonNegativeInteger: {
        int total = 0, fraction = 0;
        bool negative = false;
        const bool integer = t.base != Base::Decimal;
        if (!decimalDigits(v, integer, total, fraction, negative))
            return refusedBy(field, integer ? "целое число" : "число", v);
        if (t.base == Base::NonNegativeInteger && negative)
            return refusedBy(field, "число не меньше 0", v);
        if (t.totalDigits >= 0 && total > t.totalDigits)
            return refusedBy(field, "не более " + std::to_string(t.totalDigits) + " цифр", v);
        if (t.fractionDigits >= 0 && fraction > t.fractionDigits)
            return refusedBy(field,
                                   "не более " + std::to_string(t.fractionDigits) +
                                       " цифр после точки",
                                   v);
        const bool least = !t.minInclusive.empty(), most = !t.maxInclusive.empty();
        if (integer && (least || most)) {
            std::string_view digits = v;
            if (!digits.empty() && (digits[0] == '+' || digits[0] == '-'))
                digits.remove_prefix(1);
            if ((least && (negative || compareWhole(digits, t.minInclusive) < 0)) ||
                (most && !negative && compareWhole(digits, t.maxInclusive) > 0))
                return refusedBy(field,
                                 "число от " + std::string(t.minInclusive) + " до " +
                                     std::string(t.maxInclusive),
                                 v);
        }
        break;
    }
    }
    // Lengths count characters: a value stands in windows-1251 here, one byte a character.
    const int size = int(v.size());
    if (t.minLength >= 0 && t.minLength == t.maxLength && size != t.minLength)
        return size == 0 ? checks::required(field, v)
                         : refusedBy(field, "ровно " + ofChars(t.minLength), v);
    if (t.minLength > 0 && size < t.minLength)
        return size == 0 ? checks::required(field, v)
                         : refusedBy(field, "не менее " + ofChars(t.minLength), v);
    if (t.maxLength >= 0)
        if (std::string why = checks::length(field, v, std::size_t(t.maxLength)); !why.empty())
            return why;
    if (t.codeCount) {
        const std::span<const std::string_view> codes = codesOf(t);
        if (std::find(codes.begin(), codes.end(), v) == codes.end())
            return v.empty() ? checks::required(field, v)
                             : checks::code(field, v, {codes.begin(), codes.end()});
    }
    for (uint8_t i = 0; i < t.patternCount; ++i)
        if (const Pattern& p = kPatterns[t.firstPattern + i]; !matches(p, v))
            return refusedBy(field, "не по образцу " + std::string(p.text), v);
    return {};
}

// Whether a particle may match no element at all.
bool nullable(uint16_t p) {
    const Particle& x = kParticles[p];
    if (x.minOccurs == 0)
        return true;
    if (x.kind == Particle::Element)
        return false;
    for (uint16_t i = 0; i < x.count; ++i) {
        const bool n = nullable(kChildren[x.first + i]);
        if (x.kind == Particle::Choice && n)
            return true;
        if (x.kind == Particle::Sequence && !n)
            return false;
    }
    return x.kind == Particle::Sequence;
}

// Whether a particle may begin with an element of this name.
bool begins(uint16_t p, std::string_view name) {
    const Particle& x = kParticles[p];
    if (x.kind == Particle::Element)
        return sameName(name, kElements[x.first].name);
    for (uint16_t i = 0; i < x.count; ++i) {
        const uint16_t c = kChildren[x.first + i];
        if (begins(c, name))
            return true;
        if (x.kind == Particle::Sequence && !nullable(c))
            return false;
    }
    return false;
}

// The children of an element matched against its content: each child gets its declaration.
struct Matcher {
    std::span<const std::string_view> names;
    std::span<int16_t> declared; // the element index of each child, as matched
    std::size_t i = 0;
    std::string_view missing; // the element the content lacked where it failed

    bool match(uint16_t p) {
        const Particle& x = kParticles[p];
        uint16_t count = 0;
        while (x.maxOccurs == kUnbounded || count < x.maxOccurs) {
            const std::size_t from = i;
            if (x.kind == Particle::Element) {
                if (i < names.size() && sameName(names[i], kElements[x.first].name)) {
                    declared[i++] = int16_t(x.first);
                    ++count;
                    continue;
                }
                if (count < x.minOccurs)
                    missing = kElements[x.first].name;
                break;
            }
            if (!once(x)) {
                if (i == from && count >= x.minOccurs)
                    break;
                return false;
            }
            ++count;
            if (i == from)
                break; // matched nothing: once more would match nothing again
        }
        return count >= x.minOccurs || (x.kind != Particle::Element && nullable(p));
    }

    // One occurrence of a sequence or a choice.
    bool once(const Particle& x) {
        if (x.kind == Particle::Sequence) {
            for (uint16_t k = 0; k < x.count; ++k)
                if (!match(kChildren[x.first + k]))
                    return false;
            return true;
        }
        if (i < names.size())
            for (uint16_t k = 0; k < x.count; ++k)
                if (begins(kChildren[x.first + k], names[i]))
                    return match(kChildren[x.first + k]);
        for (uint16_t k = 0; k < x.count; ++k)
            if (nullable(kChildren[x.first + k]))
                return true;
        if (x.count > 0 && missing.empty()) {
            const Particle& first = kParticles[kChildren[x.first]];
            if (first.kind == Particle::Element)
                missing = kElements[first.first].name;
        }
        return false;
    }
};

std::string within(std::string_view element, std::string_view why) {
    return "Обработка " + std::string(element) + ". " + std::string(why);
}

// What the check of one file keeps while it walks down the elements: the links of its entries,
// made in one pass (of each entry the next one of its level under the same element), and, each
// element's part after its parent's, given back when the element is done, the namespace prefixes
// bound on the way down, the entries one level below each element (its attributes, children and
// texts), its children's names and declarations, and the text of an element of text given in
// pieces.
struct Walk {
    const tqXML& q;
    std::size_t file, end; // the file's entry and the last of its subtree
    std::vector<uint32_t> after; // of each entry, from the file's on, by their places after it
    std::vector<std::pair<std::string_view, std::string_view>> bindings;
    std::vector<std::size_t> entries;
    std::vector<std::string_view> names;
    std::vector<std::size_t> at; // of each child: its place in `entries`
    std::vector<int16_t> declared;
    std::string text;

    Walk(const tqXML& queue, std::size_t fileEntry)
        : q(queue), file(fileEntry), end(queue.subtreeEnd(fileEntry)), after(end - file + 1, 0) {
        // The lists never hold more than the file's entries: made that large once.
        const std::size_t n = end - file;
        entries.reserve(n);
        names.reserve(n);
        at.reserve(n);
        declared.reserve(n);
        std::vector<std::size_t> lastAt; // of each level below the file's: its entry met last
        const int top = q.level(file);
        for (std::size_t k = file + 1; k <= end; ++k) {
            const std::size_t l = std::size_t(q.level(k) - top);
            lastAt.resize(l + 1); // the levels below this entry's start again
            if (lastAt[l])
                after[lastAt[l] - file] = uint32_t(k - file);
            lastAt[l] = k;
        }
    }

    // The entries one level below the entry at `pos`, its subtree ending at `last`: the first,
    // and the one after each (0: none).
    std::size_t below(std::size_t pos, std::size_t last) const { return pos < last ? pos + 1 : 0; }
    std::size_t next(std::size_t k) const { return after[k - file] ? file + after[k - file] : 0; }

    std::string_view bound(std::string_view prefix) const {
        for (std::size_t k = bindings.size(); k-- > 0;)
            if (bindings[k].first == prefix)
                return bindings[k].second;
        return {};
    }

    // The element at `pos`, its subtree ending at `subtreeLast`, held to its declaration.
    std::string element(std::size_t pos, std::size_t subtreeLast, uint16_t elementIndex);
};

// The walk's lists as they were before an element, once it is done.
class WalkMark {
public:
    explicit WalkMark(Walk& w)
        : w_(w), bindings_(w.bindings.size()), entries_(w.entries.size()), names_(w.names.size()) {}
    ~WalkMark() {
        w_.bindings.resize(bindings_);
        w_.entries.resize(entries_);
        w_.names.resize(names_);
        w_.at.resize(names_);
        w_.declared.resize(names_);
    }
    WalkMark(const WalkMark&) = delete;
    WalkMark& operator=(const WalkMark&) = delete;
    std::size_t entries() const { return entries_; }
    std::size_t names() const { return names_; }

private:
    Walk& w_;
    std::size_t bindings_, entries_, names_;
};

std::string Walk::element(std::size_t pos, std::size_t subtreeLast, uint16_t elementIndex) {
    const Element& e = kElements[elementIndex];
    const std::string_view name = e.name;
    const WalkMark mark(*this);
    // Namespace declarations first: they hold for the element's own attributes too. The queue
    // names a declaration "xmlns", its prefix the one it binds.
    for (std::size_t k = below(pos, subtreeLast); k; k = next(k)) {
        entries.push_back(k);
        if (q.kind(k) != XmlKind::Attribute || q.name(k) != "xmlns")
            continue;
        if (!q.prefix(k).empty())
            bindings.emplace_back(q.prefix(k), q[k].value());
        else if (!q[k].value().empty())
            return within(name,
                          "Пространство имен не по схеме: \"" + std::string(q[k].value()) + "\"");
    }
    const std::size_t first = mark.entries(), last = entries.size();
    // The schemas give no element more attributes than a word has bits (the table's maker
    // holds them to it).
    uint64_t given = 0;
    uint16_t next = 0; // the attribute after the one found last: a file mostly keeps their order
    std::string_view value = q[pos].value();
    bool pieces = false;
    for (std::size_t i = first; i < last; ++i) {
        const std::size_t k = entries[i];
        const std::string_view n = q.name(k), prefix = q.prefix(k);
        switch (q.kind(k)) {
        case XmlKind::Attribute: {
            if (n == "xmlns")
                break;
            if (!prefix.empty()) {
                // Of the schema instance's attributes only the schema's place.
                if (bound(prefix) != kSchemaInstance ||
                    (n != "noNamespaceSchemaLocation" && n != "schemaLocation"))
                    return within(name, "Атрибут не по схеме: \"" + std::string(prefix) + ":" +
                                            std::string(n) + "\"");
                break;
            }
            uint16_t a = next;
            if (a >= e.attributeCount || !sameName(n, kAttributes[e.firstAttribute + a].name)) {
                a = 0;
                while (a < e.attributeCount && !sameName(n, kAttributes[e.firstAttribute + a].name))
                    ++a;
            }
            if (a == e.attributeCount)
                return within(name, "Атрибут не по схеме: \"" + std::string(n) + "\"");
            given |= uint64_t(1) << a;
            next = uint16_t(a + 1);
            if (std::string why =
                    checkValue(n, kAttributes[e.firstAttribute + a].type, q[k].value());
                !why.empty())
                return within(name, why);
            break;
        }
        case XmlKind::Element:
            if (!prefix.empty())
                return within(name, "Тэг не по схеме: \"" + std::string(prefix) + ":" +
                                        std::string(n) + "\"");
            names.push_back(n);
            at.push_back(i);
            break;
        case XmlKind::CData:
            if (!pieces)
                text.assign(value);
            pieces = true;
            text += q[k].value();
            break;
        default: // comments and instructions
            break;
        }
    }
    if (pieces)
        value = text;
    for (uint16_t a = 0; a < e.attributeCount; ++a)
        if (kAttributes[e.firstAttribute + a].required && !(given & (uint64_t(1) << a)))
            return within(name, checks::required(kAttributes[e.firstAttribute + a].name, ""));
    const std::size_t firstName = mark.names(), nameCount = names.size() - firstName;
    if (e.textType >= 0) {
        if (nameCount)
            return within(name, "Тэг не по схеме: \"" + std::string(names[firstName]) + "\"");
        if (std::string why = checkValue(name, uint16_t(e.textType), value); !why.empty())
            return within(name, why);
        return {};
    }
    if (!blankOnly(value))
        return within(name, "Текст не по схеме");
    declared.resize(names.size(), -1);
    Matcher m{std::span<const std::string_view>(names).subspan(firstName),
              std::span<int16_t>(declared).subspan(firstName)};
    const bool whole = e.content < 0 ? nameCount == 0 : m.match(uint16_t(e.content));
    if (!whole || m.i < nameCount) {
        if (e.content >= 0 && m.i < nameCount)
            return within(name, "Тэг не по схеме: \"" + std::string(names[firstName + m.i]) + "\"");
        return within(name, "Нет тэга \"" + std::string(m.missing) + "\"");
    }
    // Each child's subtree ends where the next entry one level below this element begins. The
    // lists grow under the children: read them by place, not by reference.
    for (std::size_t c = 0; c < nameCount; ++c) {
        const std::size_t i = at[firstName + c];
        const std::size_t childEnd = i + 1 < last ? entries[i + 1] - 1 : subtreeLast;
        if (std::string why = element(entries[i], childEnd, uint16_t(declared[firstName + c]));
            !why.empty())
            return why;
    }
    return {};
}

} // namespace

std::string mixedText(std::string_view t) {
    enum class Last { Other, Start, End } last = Last::Other;
    auto skipTo = [&](std::size_t from, std::string_view stop) {
        const std::size_t at = t.find(stop, from);
        return at == std::string_view::npos ? t.size() : at + stop.size();
    };
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] != '<') {
            std::size_t j = t.find('<', i);
            if (j == std::string_view::npos)
                j = t.size();
            // Text stands only in an element of nothing but text: right after its begin tag,
            // right before its end tag.
            if (!blankOnly(t.substr(i, j - i)) && !(last == Last::Start && t.substr(j, 2) == "</"))
                return within(
                    "Файл", "Текст не по схеме: \"" +
                                std::string(t.substr(i, std::min<std::size_t>(j - i, 40))) + "\"");
            i = j;
            continue;
        }
        const char after = i + 1 < t.size() ? t[i + 1] : 0;
        if (after == '!' && t.substr(i, 4) == "<!--") {
            i = skipTo(i + 4, "-->");
            last = Last::Other;
        } else if (after == '!' && t.substr(i, 9) == "<![CDATA[") {
            i = skipTo(i + 9, "]]>");
            last = Last::Other;
        } else if (after == '?') {
            i = skipTo(i + 2, "?>");
            last = Last::Other;
        } else if (after == '/') {
            i = skipTo(i + 2, ">");
            last = Last::End;
        } else {
            // A begin tag: its values may hold ">".
            std::size_t k = i + 1;
            for (; k < t.size(); ++k) {
                if (t[k] == '"' || t[k] == '\'') {
                    k = t.find(t[k], k + 1);
                    if (k == std::string_view::npos)
                        k = t.size();
                    if (k == t.size())
                        break;
                } else if (t[k] == '>') {
                    break;
                }
            }
            last = k > i && k < t.size() && t[k - 1] == '/' ? Last::End : Last::Start;
            i = k + 1;
        }
    }
    return {};
}

// One step of the automaton a byte, refused at the first byte that leads nowhere.
bool matches(const Pattern& p, std::string_view v) {
    const std::size_t width = kPatternClassCount;
    std::size_t state = p.firstState;
    for (const char c : v) {
        state = kPatternNext[state * width + kPatternByteClass[static_cast<unsigned char>(c)]];
        if (state == kNoState)
            return false;
    }
    return kPatternAccepting[state];
}

bool hasSchema(std::string_view document) {
    for (std::size_t s = 0; s < kSchemaCount; ++s)
        if (sameName(document, kSchemas[s].document))
            return true;
    return false;
}

std::string check(const tqXML& q, std::size_t file) {
    Walk w(q, file);
    std::size_t document = 0;
    std::string version;
    bool versionGiven = false;
    for (std::size_t k = w.below(file, w.end); k; k = w.next(k)) {
        if (q.kind(k) == XmlKind::Attribute && q.prefix(k).empty() && q.name(k) == "ВерсФорм") {
            version = std::string(collapsed(q[k].value()));
            versionGiven = true;
        } else if (q.kind(k) == XmlKind::Element && !document && hasSchema(q.name(k))) {
            document = k;
        }
    }
    if (!document)
        return {};
    const std::string_view kind = q.name(document);
    std::vector<std::string_view> versions;
    for (std::size_t s = 0; s < kSchemaCount; ++s) {
        if (!sameName(kind, kSchemas[s].document))
            continue;
        if (version == kSchemas[s].version)
            return w.element(file, w.end, kSchemas[s].file);
        versions.push_back(kSchemas[s].version);
    }
    return within("Файл", versionGiven && !version.empty()
                              ? checks::code("ВерсФорм", version, versions)
                              : checks::required("ВерсФорм", ""));
}

} // namespace tq::modules::tax::xsd
