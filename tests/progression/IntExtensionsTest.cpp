/*
 * Pins down the results of the integer helpers at their edges: negative numbers, zero, digit
 * positions out of range and the largest 64-bit values. The random helpers are checked by counting
 * many draws from a seeded generator, so those counts repeat from run to run.
 */
#include "progression/IntExtensions.h"

#include <gtest/gtest.h>

#include <array>

using MyLib::IntExtensions;

// Only a remainder of exactly 1 counts as odd, so -3 is neither odd nor even.
TEST(IntExtensionsTest, Parity) {
    EXPECT_TRUE(IntExtensions::IsOdd(3));
    EXPECT_FALSE(IntExtensions::IsOdd(-3));  // remainder −1
    EXPECT_TRUE(IntExtensions::IsEven(-4));
    EXPECT_FALSE(IntExtensions::IsEven(-3));
    EXPECT_TRUE(IntExtensions::IsEven(0));
}

// Digit positions count from 1 at the right; position 0 and those past the number give 0.
// INT64_MAX has 19 digits, the first a 9.
TEST(IntExtensionsTest, Digits) {
    EXPECT_EQ(IntExtensions::PickUp(4321, 0), 0);
    EXPECT_EQ(IntExtensions::PickUp(4321, 1), 1);
    EXPECT_EQ(IntExtensions::PickUp(4321, 3), 3);
    EXPECT_EQ(IntExtensions::PickUp(4321, 9), 0);
    EXPECT_EQ(IntExtensions::PickUp(INT64_MAX, 19), 9);
    EXPECT_EQ(IntExtensions::PickUp(INT64_MAX, 40), 0);
    EXPECT_EQ(IntExtensions::ToStringWithDigitCommas(12345678), "12,345,678");
    EXPECT_EQ(IntExtensions::ToStringWithDigitCommas(-1234), "-1,234");
    EXPECT_EQ(IntExtensions::ToStringWithDigitCommas(999), "999");
    EXPECT_EQ(IntExtensions::ToTimeString(125), "02:05");
    // Minutes do not roll over into hours.
    EXPECT_EQ(IntExtensions::ToTimeString(6000), "100:00");
}

// Digits are grouped by four. A leading one is dropped before ten, hundred and thousand but kept
// before the larger units, and an empty group is left out: 1|0000|0001 gives 一億一. Negative numbers
// stay in plain digits.
TEST(IntExtensionsTest, JapaneseNumerals) {
    struct Case {
        int64_t n;
        const char* text;
    };
    for (Case c : {Case{10, "十"}, Case{21, "二十一"}, Case{110, "百十"}, Case{10000, "一万"}, Case{1001, "千一"},
                   Case{0, "〇"}, Case{-12, "-12"}, Case{123456789, "一億二千三百四十五万六千七百八十九"},
                   Case{100000001, "一億一"}, Case{20000000000000000, "二京"}})
        EXPECT_EQ(IntExtensions::ToChineseNumerals(c.n), c.text) << c.n;
}

TEST(IntExtensionsTest, MetricPrefix) {
    EXPECT_EQ(IntExtensions::ToMetricPrefix(999), "999");
    EXPECT_EQ(IntExtensions::ToMetricPrefix(1000), "1.0k");
    EXPECT_EQ(IntExtensions::ToMetricPrefix(12345678), "12.3M");
    EXPECT_EQ(IntExtensions::ToMetricPrefix(UINT64_MAX), "18.4E");
}

TEST(IntExtensionsTest, RandomChoices) {
    std::mt19937 random(3);
    std::array<int, 3> counts{};
    const std::array<int, 3> ratios = {1, 0, 3};
    for (int i = 0; i < 4000; ++i) {
        int k = IntExtensions::RandomChooseRatio(random, ratios);
        // Rules out the -1 for "no choice" before the index is cast to an unsigned type.
        ASSERT_GE(k, 0);
        ++counts[static_cast<size_t>(k)];
    }
    EXPECT_EQ(counts[1], 0);
    // The weights 1, 0 and 3 add up to 4, so index 2 is due 3/4 of the draws.
    EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);
    EXPECT_EQ(IntExtensions::RandomChooseRatio(random, std::array<int, 2>{0, 0}), -1);
    EXPECT_EQ(IntExtensions::RandomChooseRatio(std::array<int, 1>{5}), 0);
    int plus = 0;
    for (int i = 0; i < 1000; ++i) {
        int s = IntExtensions::RandomPlusMinus(random);
        ASSERT_TRUE(s == 1 || s == -1);
        plus += s == 1;
    }
    EXPECT_NEAR(plus, 500, 60);
}
