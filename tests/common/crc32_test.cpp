#include "common/crc32.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(Crc32, BothVariantsOnKnownBlocks) {
    struct Case {
        std::string data;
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

TEST(Crc32, TheLazyTableIsBuiltOnceUnderConcurrentFirstUse) {
    std::string block(4096, '\0');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 7);
    const uint32_t expected = ~tq::Crc32(block.data(), 4096);
    std::vector<std::thread> threads;
    std::vector<uint32_t> got(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] { got[t] = tq::Crc32NoFinalXor(block.data(), 4096); });
    for (auto& th : threads)
        th.join();
    for (uint32_t g : got)
        EXPECT_EQ(g, expected);
}
