// The type registry filled at its first use, as the program's start leaves it.
#include "ufebs/core/ed_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tq {
namespace {

// The filling runs once, at the first call; calls made from the filling itself answer at once,
// calls of other threads meanwhile wait until every pending step has run. A step given while
// the filling is pending runs after it (one given during the filling after that), a step given
// once the registry is filled runs at once.
TEST(EdRegistryFill, RunsOnceAtFirstUseWhileOtherThreadsWait) {
    std::atomic<int> fills{0};
    std::atomic<bool> done{false};
    std::atomic<int> sawUnfilled{0};
    std::vector<std::thread> others;
    std::vector<std::string> order;
    EdRegistry* seen = nullptr;
    edFillRegistryOnFirstUse([&] {
        ++fills;
        order.push_back("fill");
        seen = &edRegistry();
        edWhenRegistryFilled([&] {
            order.push_back("step given while filling");
            done = true;
        });
        for (int i = 0; i < 4; ++i)
            others.emplace_back([&] {
                (void)edRegistry();
                if (!done.load())
                    ++sawUnfilled;
            });
    });
    edWhenRegistryFilled([&] { order.push_back("step"); });
    EXPECT_EQ(fills.load(), 0);
    EXPECT_TRUE(order.empty());

    EdRegistry& r = edRegistry();
    for (std::thread& t : others)
        t.join();
    EXPECT_EQ(fills.load(), 1);
    EXPECT_EQ(seen, &r);
    EXPECT_TRUE(done.load());
    EXPECT_EQ(sawUnfilled.load(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"fill", "step", "step given while filling"}));

    (void)edRegistry();
    EXPECT_EQ(fills.load(), 1);
    edWhenRegistryFilled([&] { order.push_back("later"); });
    EXPECT_EQ(order.back(), "later");
}

} // namespace
} // namespace tq
