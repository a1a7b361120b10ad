// The identifiers a message carries, checked against their type where a reader takes them and
// where a creation sets them: a participant's UIS is ten digits, a BIC nine, an account twenty,
// a SWIFT BIC eight or eleven letters and digits, a message number up to nine digits, the codes
// digits. A value that is not of its type is damage of the message, never a value to keep: cut,
// padded or holding a control character, it would file, name or sign something else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tq {

namespace ed_identifier_detail {

// Whether the eight bytes are digits: no byte below '0', none above '9'.
inline bool digitWord(uint64_t w) {
    constexpr uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
    // A byte below '0' borrows in w - '0' (or had its high bit set); one above '9' carries its
    // high bit in w + (0x7F - '9').
    return (((w - ones * '0') | (w + ones * (0x7F - '9')) | w) & high) == 0;
}

// Whether the text is lo to hi digits. Accounts and numbers of eight digits and more are read a
// word at a time, the last word overlapping the one before.
inline bool digits(std::string_view s, std::size_t lo, std::size_t hi) {
    const std::size_t n = s.size();
    if (n < lo || n > hi)
        return false;
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            if (!digitWord(w))
                return false;
        }
        uint64_t w;
        std::memcpy(&w, s.data() + n - 8, 8);
        return digitWord(w);
    }
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool swiftBic(std::string_view s);

} // namespace ed_identifier_detail

// True when the value of the attribute or element `name` is of its identifier type (or the name
// is no identifier). An empty value reads: whether a value must be there is the reader's rule.
bool edIdentifierReads(std::string_view name, std::string_view value);
// Whether `name` is one of the identifiers edIdentifierReads checks (false: every value reads).
bool edIsIdentifier(std::string_view name);
// The rule edIdentifierReads checks a value of `name` by, for a reader that asks for the same
// names over and over: 0 for a name that is no identifier (every value reads).
int edIdentifierRule(std::string_view name);
// edIdentifierReads for a name of that rule. The readers ask it of most values they read: the
// digits of each rule are checked here, inline, a length the rule knows.
inline bool edIdentifierReadsBy(int rule, std::string_view value) {
    using namespace ed_identifier_detail;
    if (value.empty())
        return true;
    // The rules are the identifier types in their order, plus one.
    switch (rule) {
    case 1: // a participant's UIS
        return digits(value, 10, 10);
    case 2: // a BIC
        return digits(value, 9, 9);
    case 3:
        return swiftBic(value);
    case 4: // an account
        return digits(value, 20, 20);
    case 5: // a message number
    case 7: // a code
        return digits(value, 1, 9);
    case 6:
        return digits(value, 1, 2);
    default:
        return true;
    }
}

// What the error line shows of a refused value: at most 64 bytes, control characters as \xNN,
// so that the line itself stays one line.
std::string edShownValue(std::string_view value);

} // namespace tq
