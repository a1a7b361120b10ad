// Copies of a few dozen bytes. The names, values and columns the program moves by the million are
// mostly that short: a call to memcpy costs more than such a copy, and so does the string move a
// compiler puts in place of a copy whose length it knows to be small (its start-up alone is
// dozens of cycles).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tq {

namespace short_copy_detail {

struct Word16 {
    uint64_t a, b;
};

// Copies n bytes, sizeof(Word) <= n <= 2 * sizeof(Word), as two words that may overlap.
template <class Word> inline void copyEnds(char* d, const char* s, std::size_t n) {
    Word a, b;
    std::memcpy(&a, s, sizeof a);
    std::memcpy(&b, s + n - sizeof b, sizeof b);
    std::memcpy(d, &a, sizeof a);
    std::memcpy(d + n - sizeof b, &b, sizeof b);
}

} // namespace short_copy_detail

// Copies n bytes from s to d, which do not overlap. Never reads or writes past either end.
inline void copyShort(char* d, const char* s, std::size_t n) {
    using namespace short_copy_detail;
    if (n > 32) {
        std::memcpy(d, s, n);
    } else if (n >= 16) {
        copyEnds<Word16>(d, s, n);
    } else if (n >= 8) {
        copyEnds<uint64_t>(d, s, n);
    } else if (n >= 4) {
        copyEnds<uint32_t>(d, s, n);
    } else if (n >= 2) {
        // (Written out: a loop of byte moves may be made a call to memcpy.)
        copyEnds<uint16_t>(d, s, n);
    } else if (n == 1) {
        d[0] = s[0];
    }
}

} // namespace tq
