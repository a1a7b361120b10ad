// The shape the Bank of Russia's schemas give a received message: which attributes and child
// elements each element may have and must have and in which order, the values their types
// list or fix, and the patterns of their types (the characters of the schemas' Russian texts
// among them). The table is made from the schemas
// (tools/ufebs_schema_shapes.py).
#pragma once

#include "common/tqxml.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tq {

// Why the message or packet at `pos` of the queue breaks the shape its schema gives it, naming
// the element, the field and the rule; "" when it keeps to it, and for a root the schemas do
// not know. Messages inside a packet are held to theirs. The order of the children is held to
// the schema's sequences; a choice that repeats takes its children in any order.
std::string edSchemaShapeFault(const tqXML& q, std::size_t pos);

// Whether a value is one of a blank-separated list of values.
bool edValueListed(std::string_view values, std::string_view v);

} // namespace tq
