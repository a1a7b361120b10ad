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

// A simple type: its base and facets (-1 or null when the schema gives none). Patterns are
// ECMAScript texts, one per derivation step, each to be matched by the whole value; alternatives
// of one step are joined with "|". Texts of lists are joined with "\n".
struct SimpleType {
    Base base;
    int16_t minLength, maxLength;
    int8_t totalDigits, fractionDigits;
    const char* patterns;
    const char* enumeration;
    const char* minInclusive;
    const char* maxInclusive;
};

struct Attribute {
    const char* name;
    uint16_t type;
    bool required;
};

// An element: its attributes (kAttributes[firstAttribute...]), its content particle (-1: no
// children) and, for an element of simple content, the type of its text (-1: none).
struct Element {
    const char* name;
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
    const char* document;
    const char* version;
    uint16_t file;
};

extern const SimpleType kTypes[];
extern const Attribute kAttributes[];
extern const Element kElements[];
extern const Particle kParticles[];
extern const uint16_t kChildren[];
extern const Schema kSchemas[];
extern const std::size_t kTypeCount;
extern const std::size_t kSchemaCount;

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
