// The record filter of the workbook reader: a small expression language of comparisons and
// logical operators over field references. A reference "~B~" names a field of the record by
// its column letters; its value enters the expression as one operand and is never read as
// expression text, so what a cell holds cannot change what the filter does.
//
//   ~B~ <> ''             ~A~ = '7707' AND ~C~ >= 100        NOT (~D~ = 'X' OR ~D~ = 'Y')
//
// Operands: field references (also written quoted, '~B~'), texts in '...' or "...", numbers.
// Operators: = <> < > <= >= AND OR NOT and parentheses. Two operands that both read as
// numbers compare as numbers, others as texts (trailing blanks ignored).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tq {

struct XlsFilterResult {
    std::string value;   // "1" / "0", or the text of a lone operand; empty on error
    int error = 0;       // 0, or 800 syntax error, 801 unknown name
    std::string errorText;
};

// `field` gives the value of a field by its column letters (upper case).
XlsFilterResult evalXlsFilter(std::string_view expr,
                              const std::function<std::string(std::string_view letters)>& field);

} // namespace tq
