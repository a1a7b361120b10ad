#include "platform/bound_windows.h"

#include <gtest/gtest.h>

namespace {

struct BoundListWindows : tq::BoundWindows<BoundListWindows> {
    virtual ~BoundListWindows() = default;
};
struct BoundViewWindows : tq::BoundWindows<BoundViewWindows> {
    virtual ~BoundViewWindows() = default;
};

// Each family keeps its own binding: binding one leaves another as it was, a second bind hands
// back the first, and unbinding puts the family back to none.
TEST(BoundWindows, EachFamilyKeepsItsOwnBindingAndHandsBackThePrevious) {
    BoundListWindows list1, list2;
    BoundViewWindows view;
    ASSERT_EQ(BoundListWindows::bound(), nullptr);
    ASSERT_EQ(BoundViewWindows::bound(), nullptr);

    EXPECT_EQ(BoundListWindows::bind(&list1), nullptr);
    EXPECT_EQ(BoundViewWindows::bound(), nullptr);
    EXPECT_EQ(BoundViewWindows::bind(&view), nullptr);
    EXPECT_EQ(BoundListWindows::bound(), &list1);

    EXPECT_EQ(BoundListWindows::bind(&list2), &list1);
    EXPECT_EQ(BoundListWindows::bound(), &list2);
    EXPECT_EQ(BoundViewWindows::bound(), &view);

    EXPECT_EQ(BoundListWindows::bind(nullptr), &list2);
    EXPECT_EQ(BoundViewWindows::bind(nullptr), &view);
    EXPECT_EQ(BoundListWindows::bound(), nullptr);
    EXPECT_EQ(BoundViewWindows::bound(), nullptr);
}

} // namespace
