// The tax service's schemas of the 440-P documents the bank receives, held against a parsed file:
// the document's schema is picked by its element and the file's ВерсФорм, then every element is
// held to its declaration (its attributes, each of its simple type, and its children in the
// order, choices and numbers the schema allows; text only where the schema gives one) and every
// value to its type's facets (base, lengths, digits, patterns, enumerations).
//
// The rules are a table made from the schemas (fns440_schema_table.cpp); a document of a kind
// without a schema there is not held to one.
#pragma once

#include "common/tqxml.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace tq::modules::tax::xsd {

enum class Base : uint8_t { String, Date, Decimal, Integer, NonNegativeInteger };

// A simple type: its base and facets (-1 or empty when the schema gives none). Its patterns are
// kPatterns[firstPattern...firstPattern+patternCount), one per derivation step, each to be matched
// by the whole value; its enumeration, when it has one, kCodes[firstCode...firstCode+codeCount).
struct SimpleType {
    Base base;
    int16_t minLength, maxLength;
    int8_t totalDigits, fractionDigits;
    uint16_t firstPattern;
    uint8_t patternCount;
    uint16_t firstCode, codeCount;
    std::string_view minInclusive;
    std::string_view maxInclusive;
};

// One step's patterns as a deterministic automaton over the bytes of a windows-1251 value: its
// first state, and the step's text as a refusal shows it (alternatives joined with "|"). The
// automata share one table: a byte's class (kPatternByteClass), then per state the next state of
// each class (kPatternNext[state * kPatternClassCount + class]; kNoState: the byte refuses the
// value), and whether a value may end in a state (kPatternAccepting).
struct Pattern {
    uint16_t firstState;
    std::string_view text;
};
constexpr uint16_t kNoState = 0xFFFF;

struct Attribute {
    std::string_view name;
    uint16_t type;
    bool required;
};

// An element: its attributes (kAttributes[firstAttribute...]), its content particle (-1: no
// children) and, for an element of simple content, the type of its text (-1: none).
struct Element {
    std::string_view name;
    uint16_t firstAttribute, attributeCount;
    int16_t content;
    int16_t textType;
};

// An element, a sequence or a choice, with its occurrences (maxOccurs 0xFFFF: unbounded). An
// element particle names kElements[first]; the others hold kChildren[first...first+count).
struct Particle {
    enum Kind : uint8_t { Element, Sequence, Choice } kind;
    uint16_t minOccurs, maxOccurs;
    uint16_t first, count;
};

// One schema: the document element and the format version it is for, and its "Файл" element.
struct Schema {
    std::string_view document;
    std::string_view version;
    uint16_t file;
};

extern const SimpleType kTypes[];
extern const Pattern kPatterns[];
extern const uint8_t kPatternByteClass[256];
extern const uint8_t kPatternClassCount;
extern const uint16_t kPatternNext[];
extern const bool kPatternAccepting[];
extern const std::string_view kCodes[];
extern const Attribute kAttributes[];
extern const Element kElements[];
extern const Particle kParticles[];
extern const uint16_t kChildren[];
extern const Schema kSchemas[];
extern const std::size_t kTypeCount;
extern const std::size_t kPatternCount;
extern const std::size_t kSchemaCount;

// Whether a pattern matches the whole value (windows-1251 bytes).
bool matches(const Pattern& p, std::string_view v);

// Whether a document element has a schema (of any version).
bool hasSchema(std::string_view document);

// The file entry "Файл" at `file` held to the schema of its document: empty when it keeps it,
// else the refusal, naming the element, the field and the rule. A file whose document has no
// schema passes.
std::string check(const tqXML& q, std::size_t file);

// Text the parse passes over: a text between the elements of a well-formed document, which no
// schema of these documents allows (text stands only in an element that holds nothing else).
// Empty, or the refusal.
std::string mixedText(std::string_view text);

} // namespace tq::modules::tax::xsd
