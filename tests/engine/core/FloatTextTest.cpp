// Float text must be the same bytes in every build: a fixed table of texts (checked in every build,
// the browser's included), and, where the C++ library has the floating-point std::to_chars and
// std::from_chars, a sweep over float bit patterns that must agree with them character for character.
#include "engine/core/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using Engine::FloatText;

namespace {

// The float's bits (std::bit_cast is missing from the browser build's C++ library).
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

[[maybe_unused]] float FromBits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

struct TextCase {
    float value;
    const char* shortest;
    const char* fixed;
};

// Written once from the desktop build's std::to_chars; saves and settings hold texts like these.
const TextCase kTexts[] = {
    {0.0f, "0", "0"},
    {-0.0f, "-0", "-0"},
    {1.0f, "1", "1"},
    {0.1f, "0.1", "0.1"},
    {-2.5f, "-2.5", "-2.5"},
    {0.8f, "0.8", "0.8"},
    {1.0f / 3.0f, "0.33333334", "0.33333334"},
    {123456.79f, "123456.79", "123456.79"},
    {1e10f, "1e+10", "10000000000"},
    {123456792.0f, "123456792", "123456792"},
    {16777216.0f, "16777216", "16777216"},
    {1e-5f, "1e-05", "0.00001"},
    {0.0001f, "1e-04", "0.0001"},
    {0.001f, "0.001", "0.001"},
    {3.4028235e38f, "3.4028235e+38", "340282346638528859811704183484516925440"},
    {1.17549435e-38f, "1.1754944e-38", "0.000000000000000000000000000000000000011754944"},
    {1e-45f, "1e-45", "0.000000000000000000000000000000000000000000001"},
    {std::numeric_limits<float>::infinity(), "inf", "inf"},
    {-std::numeric_limits<float>::infinity(), "-inf", "-inf"},
};

TEST(FloatText, WritesTheTextsSavesHold) {
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.shortest);
        EXPECT_EQ(FloatText::Shortest(c.value), c.shortest);
        EXPECT_EQ(FloatText::ShortestFixed(c.value), c.fixed);
        // Everything written reads back as the same float.
        auto back = FloatText::Parse(c.shortest);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(Bits(*back), Bits(c.value));
    }
    EXPECT_EQ(FloatText::Shortest(std::numeric_limits<float>::quiet_NaN()), "nan");
}

struct ParseCase {
    const char* text;
    bool ok;
    float value;
};

TEST(FloatText, ParsesWholeDecimalTextsOnly) {
    const ParseCase cases[] = {
        {"1.5", true, 1.5f},       {"-2", true, -2.0f},      {".5", true, 0.5f},     {"5.", true, 5.0f},
        {"1e3", true, 1000.0f},    {"1E-2", true, 0.01f},    {"2e+1", true, 20.0f},  {"INF", true, INFINITY},
        {"-infinity", true, -INFINITY}, {"1e-46", false, 0},  {"1e39", false, 0},    {"0e99", true, 0.0f},
        {"", false, 0},            {"-", false, 0},          {".", false, 0},        {"+1", false, 0},
        {" 1", false, 0},          {"1 ", false, 0},         {"1e", false, 0},       {"1e+", false, 0},
        {"0x10", false, 0},        {"1.2.3", false, 0},      {"abc", false, 0},      {"--1", false, 0},
        {"1,5", false, 0},         {"infx", false, 0},       {"nan(", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = FloatText::Parse(c.text);
        ASSERT_EQ(v.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*v, c.value);
        }
    }
    EXPECT_TRUE(std::isnan(*FloatText::Parse("nan")));
    EXPECT_TRUE(std::isnan(*FloatText::Parse("nan(123)")));
}

#if defined(__cpp_lib_to_chars)
// Every 2039th bit pattern of the positive floats (about a million values, all exponents, the
// subnormals and the neighbourhoods of powers of two included) plus the powers of two themselves.
TEST(FloatText, AgreesWithTheStandardLibraryAcrossTheFloats) {
    std::vector<uint32_t> patterns;
    for (uint64_t bits = 1; bits < 0x7F800000u; bits += 2039) patterns.push_back(static_cast<uint32_t>(bits));
    for (uint32_t e = 1; e < 255; ++e)
        for (int d = -2; d <= 2; ++d) patterns.push_back((e << 23) + static_cast<uint32_t>(d));
    int failures = 0;
    for (uint32_t bits : patterns) {
        const float v = FromBits(bits);
        if (!std::isfinite(v)) continue;
        char buffer[128];
        auto plain = std::to_chars(buffer, buffer + sizeof buffer, v);
        const std::string expected(buffer, plain.ptr);
        auto fixed = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
        const std::string expectedFixed(buffer, fixed.ptr);
        const std::string got = FloatText::Shortest(v), gotFixed = FloatText::ShortestFixed(v);
        if (got != expected || gotFixed != expectedFixed) {
            ADD_FAILURE() << "bits " << bits << ": " << got << " / " << gotFixed << " expected " << expected << " / "
                          << expectedFixed;
            if (++failures > 10) return;
        }
        float back = 0;
        std::from_chars(expected.data(), expected.data() + expected.size(), back);
        auto parsed = FloatText::Parse(expected);
        if (!parsed || Bits(*parsed) != Bits(back)) {
            ADD_FAILURE() << "parse " << expected;
            if (++failures > 10) return;
        }
    }
}

TEST(FloatText, RefusesWhatTheStandardLibraryRefuses) {
    for (const char* text : {"1e-46", "1e39", "-1e39", "1e-40", "1.17549435e-38", "3.4028236e38", "0.0"}) {
        SCOPED_TRACE(text);
        float v = 0;
        const std::string s = text;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        EXPECT_EQ(FloatText::Parse(s).has_value(), r.ec == std::errc());
    }
}
#endif

}  // namespace
