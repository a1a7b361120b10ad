// The identifiers a message carries, checked against their type where a reader takes them and
// where a creation sets them: a participant's UIS is ten digits, a BIC nine, an account twenty,
// a SWIFT BIC eight or eleven letters and digits, a message number up to nine digits, the codes
// digits. A value that is not of its type is damage of the message, never a value to keep: cut,
// padded or holding a control character, it would file, name or sign something else.
#pragma once

#include <string>
#include <string_view>

namespace tq {

// True when the value of the attribute or element `name` is of its identifier type (or the name
// is no identifier). An empty value reads: whether a value must be there is the reader's rule.
bool edIdentifierReads(std::string_view name, std::string_view value);
// Whether `name` is one of the identifiers edIdentifierReads checks (false: every value reads).
bool edIsIdentifier(std::string_view name);
// The rule edIdentifierReads checks a value of `name` by, for a reader that asks for the same
// names over and over: 0 for a name that is no identifier (every value reads).
int edIdentifierRule(std::string_view name);
// edIdentifierReads for a name of that rule.
bool edIdentifierReadsBy(int rule, std::string_view value);

// What the error line shows of a refused value: at most 64 bytes, control characters as \xNN,
// so that the line itself stays one line.
std::string edShownValue(std::string_view value);

} // namespace tq
