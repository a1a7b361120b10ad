/*
 * Checks the CRC-32 functions from four sides: known values, a block split in two, use from
 * several threads, and agreement with zlib. Crc32 and Crc32NoFinalXor take a whole block, while
 * Crc32Update continues from the CRC of what came before, starting at 0. The tests therefore also
 * hold the three functions to one another.
 */
#include "common/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <thread>
#include <vector>

TEST(Crc32, BothVariantsOnKnownBlocks) {
    struct Case {
        std::string data;
        // `noFinalXor` is the complement of `crc`: 0xCBF43926 becomes 0x340BC6D9, and the empty
        // block's 0 becomes 0xFFFFFFFF.
        uint32_t crc, noFinalXor;
    };
    const Case cases[] = {{"123456789", 0xCBF43926u, 0x340BC6D9u},
                          {"abc", 0x352441C2u, 0xCADBBE3Du},
                          {"", 0u, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        auto n = static_cast<uint32_t>(c.data.size());
        EXPECT_EQ(tq::Crc32(c.data.data(), n), c.crc) << c.data;
        EXPECT_EQ(tq::Crc32NoFinalXor(c.data.data(), n), c.noFinalXor) << c.data;
    }
}

TEST(Crc32, PiecesCarryOverToTheCrcOfTheWhole) {
    std::string data;
    for (int i = 0; i < 1000; ++i)
        data += static_cast<char>(i * 37 + 11);
    // The cuts at 0 and at the full length make one piece empty, and an empty piece must hand the
    // CRC on unchanged.
    for (std::size_t cut :
         {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(500), data.size()}) {
        uint32_t crc = tq::Crc32Update(0, data.data(), static_cast<uint32_t>(cut));
        crc = tq::Crc32Update(crc, data.data() + cut, static_cast<uint32_t>(data.size() - cut));
        EXPECT_EQ(crc, tq::Crc32(data.data(), static_cast<uint32_t>(data.size()))) << cut;
    }
    EXPECT_EQ(tq::Crc32Update(0, "123456789", 9), 0xCBF43926u);
}

TEST(Crc32, TheLazyTableIsBuiltOnceUnderConcurrentFirstUse) {
    std::string block(4096, '\0');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 7);
    // Complemented, because the threads call the variant without the final inversion.
    const uint32_t expected = ~tq::Crc32(block.data(), 4096);
    std::vector<std::thread> threads;
    std::vector<uint32_t> got(8);
    // `t` is captured by value since the loop goes on changing it. Each thread writes its own
    // element of `got`, so no lock is needed, and the results are read after the joins.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] { got[t] = tq::Crc32NoFinalXor(block.data(), 4096); });
    for (auto& th : threads)
        th.join();
    for (uint32_t g : got)
        EXPECT_EQ(g, expected);
}

// Against zlib's own CRC-32, the peer every zip and gzip tool agrees with: lengths around the
// 16- and 64-byte steps of the folded path and beyond, at every alignment, carried on from
// several registers.
TEST(Crc32, AgreesWithZlibAtEveryLengthAlignmentAndRegister) {
    // The 64 spare bytes keep the longest run inside the buffer: 65536 bytes from offset 15 end at
    // 65551.
    std::vector<unsigned char> data((1u << 16) + 64);
    uint32_t seed = 12345;
    for (unsigned char& c : data) {
        // A fixed seed gives the same bytes on each run, so a reported mismatch can be repeated.
        // The unsigned product wraps, which is well defined.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<unsigned char>(seed >> 24);
    }
    std::vector<uint32_t> lengths;
    for (uint32_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    for (uint32_t n :
         {511u, 512u, 513u, 767u, 768u, 769u, 1000u, 4095u, 4096u, 4097u, 65535u, 65536u})
        lengths.push_back(n);
    int wrong = 0;
    for (uint32_t n : lengths)
        for (std::size_t at = 0; at < 16; at += (n > 300 ? 5 : 1))
            for (uint32_t reg : {0u, 0xFFFFFFFFu, 0x9E3779B9u}) {
                const unsigned char* p = data.data() + at;
                const auto want = static_cast<uint32_t>(::crc32_z(reg, p, n));
                // `wrong` counts all the mismatches, but just the first five are printed, so a
                // broken path does not flood the log with thousands of lines.
                if (tq::Crc32Update(reg, p, n) != want && ++wrong <= 5)
                    ADD_FAILURE() << "length " << n << " at " << at << " register " << reg;
            }
    EXPECT_EQ(wrong, 0);
}
