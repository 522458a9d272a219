/*
 * Checks that a counter keeps its amount inside the range given to Init, both for the starting
 * amount and after additions.
 */
#include "ui/Counter.h"

#include <gtest/gtest.h>

#include <limits>

using MyLib::Counter;

namespace {

struct ClampCase {
    const char* name;
    int32_t start;
    int32_t add;
    int32_t expected;
};

}  // namespace

TEST(CounterTest, InitClampsTheStartingAmountIntoTheRange) {
    Counter c;
    c.Init(150, 0, 100);
    EXPECT_EQ(c.Value(), 100);
    c.Init(-5, 0, 100);
    EXPECT_EQ(c.Value(), 0);
    c.Init(40, 0, 100);
    EXPECT_EQ(c.Value(), 40);
}

// In the upward case Init first clamps the start to 999999999. Adding 2147483647 then makes
// 3147483646, more than 32 bits hold, so the sum must be formed without wrapping before it is
// clamped.
TEST(CounterTest, AddingStaysInsideTheRangeEvenPastThe32BitLimits) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const ClampCase cases[] = {
        {"plain", 10, 5, 15},
        {"to the top", 999999990, 25, 999999999},
        {"below zero", 30, -50, 0},
        {"would wrap upwards", kMax - 1, kMax, 999999999},
        {"would wrap downwards", 5, kMin, 0},
    };
    for (const auto& k : cases) {
        // A fresh counter for each case, so no amount carries over.
        Counter c;
        c.Init(k.start, 0, 999999999);
        c.AddValue(k.add);
        EXPECT_EQ(c.Value(), k.expected) << k.name;
    }
}
