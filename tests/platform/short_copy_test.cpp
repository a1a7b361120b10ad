// The short copy: every length from none to past the longest a step copies, at every offset
// within a word, gives exactly the source's bytes and writes nothing before or after them.
#include "platform/short_copy.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

TEST(ShortCopy, EveryLengthAndOffsetCopiesExactlyItsBytes) {
    constexpr std::size_t kMost = 300, kGuard = 40;
    std::vector<char> src(kMost + 2 * kGuard), dst(src.size());
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<char>(i * 37 + 11);
    for (std::size_t n = 0; n <= kMost; ++n) {
        for (std::size_t off = 0; off < 8; ++off) {
            std::fill(dst.begin(), dst.end(), '\x5a');
            tq::copyShort(dst.data() + kGuard + off, src.data() + kGuard, n);
            for (std::size_t i = 0; i < dst.size(); ++i) {
                const std::size_t at = kGuard + off;
                const char want = i >= at && i < at + n ? src[kGuard + (i - at)] : '\x5a';
                ASSERT_EQ(dst[i], want) << "n=" << n << " off=" << off << " byte " << i;
            }
        }
    }
}

} // namespace
