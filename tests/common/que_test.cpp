#include "common/grp.h"
#include "common/que.h"

#include <gtest/gtest.h>

namespace {

using tq::cGRP;
using tq::cQUE;

struct Pair {
    int32_t A = 0;
    int32_t B = 0;
};
TQ_RECORD(Pair, TQ_FIELD(A), TQ_FIELD(B))

// The utility makes its own layout utility once, and that one answers layout questions.
TEST(Que, InitCreatesItsOwnLayoutUtilityOnceAndKillReleasesIt) {
    cQUE que;
    ASSERT_EQ(que.mInit(), 0);
    EXPECT_EQ(que.INIT, 1);
    EXPECT_EQ(que.BCGRP, 1);
    ASSERT_NE(que.PCGRP, nullptr);
    cGRP* first = que.PCGRP;
    EXPECT_EQ(que.mInit(), 0); // a second init keeps what is there
    EXPECT_EQ(que.PCGRP, first);
    EXPECT_EQ(que.PCGRP->mFieldCount(&tq::descriptor<Pair>()), 2);

    EXPECT_EQ(que.mKill(), 0);
    EXPECT_EQ(que.INIT, 0);
    EXPECT_EQ(que.BCGRP, 0);
    EXPECT_EQ(que.PCGRP, nullptr);
    EXPECT_EQ(que.mKill(), 0); // nothing left to release
}

// A layout utility the owner hands in stays the owner's: kill leaves it alive and in place.
TEST(Que, AHandedInLayoutUtilityStaysWithItsOwner) {
    cGRP own;
    {
        cQUE que;
        que.PCGRP = &own;
        ASSERT_EQ(que.mInit(), 0);
        EXPECT_EQ(que.BCGRP, 0);
        EXPECT_EQ(que.PCGRP, &own);
        EXPECT_EQ(que.mKill(), 0);
        EXPECT_EQ(que.PCGRP, &own);
        EXPECT_EQ(que.INIT, 0);
    } // the destructor kills again: still not ours to free
    EXPECT_EQ(own.mFieldCount(&tq::descriptor<Pair>()), 2);
}

} // namespace
