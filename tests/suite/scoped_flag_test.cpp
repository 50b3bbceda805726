/*
 * Tests the two scope guards: ScopedFlag keeps a bool raised while it lives and ScopedCount adds
 * one to an int while it lives. Both undo their change whether the scope ends normally or through
 * a thrown exception, and an inner ScopedFlag leaves the flag up while an outer one is still
 * alive.
 */
#include "scoped_flag.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ScopedFlagTest, RaisedWithinTheScopeAndDownAfterItHoweverItIsLeft) {
    bool saving = false;
    const auto save = [&](bool fail) {
        // The guard lives inside the lambda, so both the normal return and the throw end its life.
        const suite::ScopedFlag scope(saving);
        EXPECT_TRUE(saving);
        if (fail)
            throw std::runtime_error("disk full");
    };
    save(false);
    EXPECT_FALSE(saving);
    // The exception leaves the lambda through the guard's destructor, so the flag must already be
    // down here.
    EXPECT_THROW(save(true), std::runtime_error);
    EXPECT_FALSE(saving);
}

// Inside a scope that raised it already, leaving the inner scope leaves the
// flag up for the outer one.
TEST(ScopedFlagTest, AnInnerScopeLeavesTheOuterOnesFlagUp) {
    bool flag = false;
    {
        const suite::ScopedFlag outer(flag);
        { const suite::ScopedFlag inner(flag); }
        EXPECT_TRUE(flag);
    }
    EXPECT_FALSE(flag);
}

TEST(ScopedCountTest, CountsTheScopesOpenAndDropsOnAnException) {
    int launching = 0;
    {
        const suite::ScopedCount first(launching);
        {
            const suite::ScopedCount second(launching);
            EXPECT_EQ(launching, 2);
        }
        EXPECT_EQ(launching, 1);
        // The count rises to 2 inside this block, and unwinding from the throw brings it back to
        // 1.
        EXPECT_THROW(
            {
                const suite::ScopedCount failing(launching);
                throw std::runtime_error("no such program");
            },
            std::runtime_error);
        EXPECT_EQ(launching, 1);
    }
    EXPECT_EQ(launching, 0);
}

} // namespace
