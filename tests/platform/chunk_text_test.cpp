// The texts of the day's rows (atext): they read as a cstring of their capacity whatever the
// value, copies share a value, and the chunks they stand in go back once their last value goes,
// whichever thread made the values and whichever lets them go.
#include "platform/chunk_text.h"
#include "platform/fixed_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using tq::atext;
using tq::cstring;
namespace chunks = tq::text_chunks;

// A text of n bytes: digits and windows-1251 letters (bytes above 127), never a NUL.
std::string textOf(std::size_t n, char first = 'a') {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += i % 3 == 2 ? static_cast<char>('\xc0' + i % 32) : static_cast<char>(first + i % 7);
    return s;
}

// Every reading of an atext against the cstring of its capacity given the same value, and what
// its copies and assignments do.
template <std::size_t N> void checkReadsAsCString(std::string_view v) {
    const cstring<N> c = v;
    atext<N> t = v;
    EXPECT_EQ(t.view(), c.view()) << N << ' ' << v.size();
    EXPECT_EQ(t.size(), c.size()) << N << ' ' << v.size();
    EXPECT_EQ(t.empty(), c.empty()) << N << ' ' << v.size();
    EXPECT_EQ(std::string_view(t.c_str()), std::string_view(c.c_str())) << N << ' ' << v.size();
    EXPECT_EQ(t.str(), c.str());
    EXPECT_TRUE(t == c.view());
    // A copy shares the value; a new value for the original leaves the copy as it was.
    atext<N> u = t;
    EXPECT_TRUE(u.sharesWith(t));
    t = "zz";
    EXPECT_EQ(u.view(), c.view());
    EXPECT_EQ(t.view(), cstring<N>("zz").view());
    // A value taken from the text itself, and moves.
    atext<N> w = u;
    u = u.view().substr(u.empty() ? 0 : 1);
    EXPECT_EQ(u.view(), c.view().substr(c.empty() ? 0 : 1));
    EXPECT_EQ(w.view(), c.view());
    atext<N> m = std::move(u);
    EXPECT_EQ(m.view(), c.view().substr(c.empty() ? 0 : 1));
    m = w;
    m = m;
    EXPECT_EQ(m.view(), c.view());
    m.clear();
    EXPECT_TRUE(m.empty());
    EXPECT_STREQ(m.c_str(), "");
    EXPECT_EQ(w.view(), c.view());
    // A value measured by its caller (no NUL in it) is kept as assign keeps it, over an empty
    // text, over another value and from the text's own value; the copies keep theirs.
    if (v.find('\0') == std::string_view::npos) {
        atext<N> k;
        k.assignMeasured(v);
        EXPECT_EQ(k.view(), c.view()) << N << ' ' << v.size();
        EXPECT_EQ(std::string_view(k.c_str()), c.view()) << N << ' ' << v.size();
        atext<N> shared = k;
        k.assignMeasured("zz");
        EXPECT_EQ(k.view(), cstring<N>("zz").view());
        EXPECT_EQ(shared.view(), c.view());
        shared.assignMeasured(shared.view().substr(shared.empty() ? 0 : 1));
        EXPECT_EQ(shared.view(), c.view().substr(c.empty() ? 0 : 1));
        k.assignMeasured({});
        EXPECT_TRUE(k.empty());
    }
}

TEST(ChunkText, ReadsAsACStringOfItsCapacity) {
    using namespace std::string_literals;
    // Short values, a NUL inside or first, blanks, bytes above 127; and lengths about the one
    // byte a value's length takes (127/128, the largest capacity's 255 and past it).
    std::vector<std::string> values = {"",        "a",      "abc", "abcd",        "abcdefgh",
                                       "ab\0cd"s, "\0abc"s, "   ", "\xcf\xf0\xe8"};
    for (std::size_t n : {4, 5, 126, 127, 128, 129, 160, 161, 254, 255, 256, 300})
        values.push_back(textOf(n));
    for (const std::string& v : values) {
        checkReadsAsCString<1>(v);
        checkReadsAsCString<5>(v);
        checkReadsAsCString<129>(v);
        checkReadsAsCString<161>(v);
        checkReadsAsCString<256>(v);
    }
    EXPECT_LT(atext<255>("b"), atext<255>("c"));
    EXPECT_EQ(atext<255>("b"), atext<255>("b"));
    EXPECT_EQ(sizeof(atext<255>), sizeof(void*));
}

// Values made on a worker thread fill several chunks; copies kept past the thread's end keep
// their chunks and read as made; when the last copy goes, every chunk is back (none is lost,
// none is given back while a value stands in it). Copies taken and dropped on several threads
// at once count right.
TEST(ChunkText, ChunksGoBackWhenTheirLastValueGoes) {
    const std::size_t before = chunks::chunksInUse();
    std::vector<atext<256>> kept;
    std::vector<std::string> want;
    std::thread maker([&] {
        std::vector<atext<256>> made;
        for (std::size_t i = 0; i < 20000; ++i)
            made.emplace_back(textOf(1 + i % 255, static_cast<char>('a' + i % 11)));
        // More than a chunk's worth of values: the thread took several.
        EXPECT_GT(chunks::chunksInUse(), before + 10);
        for (std::size_t i = 0; i < made.size(); i += 997) {
            kept.push_back(made[i]);
            want.push_back(made[i].str());
        }
    });
    maker.join();
    // The thread's values went with it, but the kept ones hold their chunks.
    EXPECT_GT(chunks::chunksInUse(), before);
    EXPECT_LE(chunks::chunksInUse(), before + kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i].view(), want[i]) << i;
    // Many copies taken and let go at once.
    std::vector<std::thread> copiers;
    for (int t = 0; t < 4; ++t)
        copiers.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                std::vector<atext<256>> copies(kept.begin(), kept.end());
                for (std::size_t i = 0; i < copies.size(); ++i)
                    ASSERT_TRUE(copies[i].sharesWith(kept[i]));
            }
        });
    for (std::thread& t : copiers)
        t.join();
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i].view(), want[i]) << i;
    kept.clear();
    EXPECT_EQ(chunks::chunksInUse(), before);
}

// Blocks (takeBlock) of every size up to the largest, among values: each stands aligned in a
// chunk of its own thread, none overlaps another or a value (each keeps what was written into
// it), a block too large for what is left of a chunk goes to the next one, and the chunks go
// back when the last block and value in them go, whichever thread lets them go.
TEST(ChunkText, BlocksStandAlignedAmongValuesAndGoBackAsTheyDo) {
    const std::size_t before = chunks::chunksInUse();
    struct Block {
        char* at;
        std::size_t size;
        char fill;
    };
    std::vector<Block> blocks;
    std::vector<atext<256>> values;
    std::thread maker([&] {
        const std::size_t sizes[] = {1, 15, 16, 17, 100, 255, 1000, 4095, chunks::kMaxBlock};
        for (std::size_t i = 0; i < 3000; ++i) {
            values.emplace_back(textOf(1 + i % 97));
            const std::size_t n = sizes[i % std::size(sizes)];
            char* b = chunks::takeBlock(n);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % chunks::kBlockAlign, 0u) << i;
            // Inside one chunk, past its head.
            const char* chunk = reinterpret_cast<const char*>(chunks::headOf(b));
            ASSERT_GE(b, chunk + chunks::kHead) << i;
            ASSERT_LE(b + n, chunk + chunks::kChunk) << i;
            const char fill = static_cast<char>('A' + i % 50);
            std::memset(b, fill, n);
            blocks.push_back({b, n, fill});
        }
    });
    maker.join();
    EXPECT_GT(chunks::chunksInUse(), before + 40);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        ASSERT_EQ(std::string(b.at, b.size), std::string(b.size, b.fill)) << i;
        EXPECT_EQ(values[i].view(), textOf(1 + i % 97)) << i;
    }
    for (const Block& b : blocks)
        chunks::drop(b.at);
    EXPECT_GT(chunks::chunksInUse(), before);
    values.clear();
    EXPECT_EQ(chunks::chunksInUse(), before);
}

// The room of the next block (nextBlock): none on a thread that holds no chunk yet, and none
// for more than the largest block; otherwise the very place takeBlock gives a block of up to
// that many bytes taken next, after values and blocks of every size and with the chunk's room
// running out: as long as the chunk has that room, and no room answered (no chunk taken) once
// it has not, the next block then going to a fresh chunk.
TEST(ChunkText, NextBlockIsWhereTheNextBlockStands) {
    const std::size_t before = chunks::chunksInUse();
    std::vector<char*> blocks;
    std::vector<atext<256>> values;
    std::thread maker([&] {
        EXPECT_EQ(chunks::nextBlock(16), nullptr);
        values.emplace_back(textOf(5));
        EXPECT_EQ(chunks::nextBlock(chunks::kMaxBlock + 1), nullptr);
        const std::size_t sizes[] = {1, 16, 17, 300, 1000, chunks::kMaxBlock};
        int answered = 0, refused = 0;
        for (std::size_t i = 0; i < 2000; ++i) {
            values.emplace_back(textOf(1 + i % 61));
            const std::size_t most = sizes[i % std::size(sizes)];
            const std::size_t used = 1 + (most - 1) * (i % 3) / 2; // 1, about half, all
            const std::size_t inUse = chunks::chunksInUse();
            char* room = chunks::nextBlock(most);
            EXPECT_EQ(chunks::chunksInUse(), inUse) << i;
            if (room)
                std::memset(room, 'x', used);
            char* b = chunks::takeBlock(used);
            blocks.push_back(b);
            const char* chunk = reinterpret_cast<const char*>(chunks::headOf(b));
            if (room) {
                ++answered;
                ASSERT_EQ(b, room) << i;
                EXPECT_EQ(std::string(b, used), std::string(used, 'x')) << i;
            } else {
                ++refused;
                // Refused only when `most` bytes would not have fitted where the block stands,
                // or the block stands at the start of a fresh chunk.
                if (b != chunk + chunks::kHead) {
                    EXPECT_GT(b + most, chunk + chunks::kChunk) << i;
                }
            }
        }
        EXPECT_GT(answered, 1000);
        EXPECT_GT(refused, 10);
    });
    maker.join();
    for (char* b : blocks)
        chunks::drop(b);
    values.clear();
    EXPECT_EQ(chunks::chunksInUse(), before);
}

} // namespace
