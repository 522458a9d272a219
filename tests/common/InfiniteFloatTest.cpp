// Labels: outside-input
#include "common/InfiniteFloat.h"

#include "engine/app/Log.h"
#include "persistence/StringExtensions.h"

#include <gtest/gtest.h>

#include <cmath>

using MyLib::InfiniteFloat;

namespace {
// Checks a number type held as a mantissa and a power-of-ten index: how it is normalised,
// calculated with, compared, written as text and stored. Most numeric results pass through this
// helper, which wants the exact index but lets the mantissa differ by a hundred-thousandth of its
// size plus a millionth, so that an expected 0 still has some room. The text tests compare whole
// strings, so there the cutting and rounding rules have to match to the character.
void ExpectPair(const InfiniteFloat& f, float value, int64_t index, const char* what) {
    EXPECT_NEAR(f.Value(), value, std::fabs(value) * 1e-5f + 1e-6f) << what;
    EXPECT_EQ(f.Index(), index) << what;
}
InfiniteFloat Of(double x) {
    // A number from its decimal value through the double operand.
    return InfiniteFloat::One() * x;
}
}  // namespace

// From 1 upwards the index is a multiple of three and the mantissa lies from 1 to below 1000, so
// 0.5e6 becomes 500 with index 3. Below 1 the mantissa has one digit before the point and the
// index may be any negative number, so 0.05 becomes 5 with index -2.
TEST(InfiniteFloatTest, NormalisedForms) {
    ExpectPair(InfiniteFloat::CreateInstance(1234, 0), 1.234f, 3, "1234");
    ExpectPair(InfiniteFloat::CreateInstance(0.05f, 0), 5, -2, "0.05");
    ExpectPair(InfiniteFloat::CreateInstance(5000, -2), 50, 0, "5000e-2");
    ExpectPair(InfiniteFloat(5, 4), 50, 3, "ctor 5e4");
    ExpectPair(InfiniteFloat(uint64_t{1500000000000}), 1.5f, 12, "1.5e12");
    ExpectPair(InfiniteFloat(uint64_t{999}), 999, 0, "999");
    // Zero drops the index it was given, so there is just one form of zero to compare with.
    ExpectPair(InfiniteFloat::CreateInstance(0, 9), 0, 0, "zero");
    ExpectPair(InfiniteFloat::CreateInstance(-1234, 0), -1.234f, 3, "-1234");
    ExpectPair(InfiniteFloat::CreateInstance(0.5f, 6), 500, 3, "0.5e6");
}

TEST(InfiniteFloatTest, InfinitiesAndNaNsNeverEnter) {
    Engine::LogCapture log;
    // The bad mantissa is replaced by 1 while the index passed in is kept, here 6.
    ExpectPair(InfiniteFloat::CreateInstance(INFINITY, 6), 1, 6, "inf");
    ExpectPair(InfiniteFloat::CreateInstance(NAN, 3), 1, 3, "nan");
    EXPECT_TRUE(log.Contains("float value is Infinity."));
    EXPECT_TRUE(log.Contains("float value is NaN."));
    ExpectPair(InfiniteFloat::One() / InfiniteFloat::Zero(), 1, 0, "1/0");
    // Index 2 is not a multiple of three. Moving it to 0 multiplies the mantissa by 100, and 3e40
    // is more than a float can hold, so the result falls back to 1.
    ExpectPair(InfiniteFloat::CreateInstance(3e38f, 2), 1, 0, "overflow on alignment");
    // Emptied so that the message looked for below can only come from the multiplication by a
    // double.
    log.Clear();
    ExpectPair(InfiniteFloat::One() * static_cast<double>(INFINITY), 1, 0, "double inf");
    EXPECT_TRUE(log.Contains("double value is Infinity."));
}

TEST(InfiniteFloatTest, Arithmetic) {
    // The operands are 1,500,000 and 2,500, so sums must align different indexes first: 1.5 +
    // 0.0025 = 1.5025 at index 6.
    InfiniteFloat a = InfiniteFloat::CreateInstance(1.5f, 6), b = InfiniteFloat::CreateInstance(2.5f, 3);
    ExpectPair(a + b, 1.5025f, 6, "a+b");
    ExpectPair(b + a, 1.5025f, 6, "b+a");
    ExpectPair(a - b, 1.4975f, 6, "a-b");
    ExpectPair(b - a, -1.4975f, 6, "b-a");
    ExpectPair(a * b, 3.75f, 9, "a*b");
    ExpectPair(a / b, 600, 0, "a/b");
    ExpectPair(a + 500.0f, 1.5005f, 6, "a+f");
    ExpectPair(2000.0f - b, -500, 0, "f-b");
    ExpectPair(b * 4.0f, 10, 3, "b*f");
    // 10 / 2500 = 0.004, which is below 1 and so takes the one-digit form, 4 with index -3.
    ExpectPair(10.0f / b, 4, -3, "f/b");
    ExpectPair(b * 1e12, 2.5f, 15, "b*d");
    ExpectPair(b / 1e3, 2.5f, 0, "b/d");
    ExpectPair(1e9 / b, 400, 3, "d/b");
    ExpectPair(InfiniteFloat::Lerp(InfiniteFloat::CreateInstance(10, 0), InfiniteFloat::CreateInstance(20, 0), 0.25f), 12.5f,
               0, "lerp");
}

// The index alone cannot decide the order. One half is 5 with index -1, below zero's index 0, and
// minus five million has a higher index than 3, so signs and zero must be looked at first.
TEST(InfiniteFloatTest, ComparisonsFollowTheValuesAcrossExponents) {
    InfiniteFloat zero = InfiniteFloat::Zero(), half = Of(0.5), three = Of(3), minusFiveMillion = Of(-5000000);
    EXPECT_LT(zero, half);
    EXPECT_GT(half, zero);
    EXPECT_LT(minusFiveMillion, three);
    EXPECT_LE(minusFiveMillion, zero);
    // Between two negative numbers the larger index means the smaller number.
    EXPECT_LT(Of(-1e30), Of(-2));
    EXPECT_GT(Of(-0.001), Of(-2));
    EXPECT_GT(Of(1e30), Of(999));
    EXPECT_LT(Of(0.001), Of(2));
    EXPECT_GE(Of(12), Of(12));
    EXPECT_FALSE(Of(12) < Of(12));
    EXPECT_LT(Of(12), Of(13));  // equal exponents compare the mantissas

    EXPECT_LT(zero, 0.5f);
    EXPECT_GT(0.5f, zero);
    EXPECT_LT(minusFiveMillion, 3.0f);
    EXPECT_GT(3.0f, minusFiveMillion);
    EXPECT_GT(Of(1e60), 3e38f);
    EXPECT_LT(Of(1e-60), 1e-30f);
    // As a float 1e-60 would become 0 and this would fail, so the comparison must not go through a
    // float.
    EXPECT_GT(Of(1e-60), 0.0f);
    EXPECT_GE(Of(2000), 2000.0f);
    EXPECT_LE(Of(2000), 2000.0f);
    // As with plain floats, every ordering against NaN is false, so >= cannot be written as the
    // opposite of <.
    EXPECT_FALSE(Of(5) < NAN);
    EXPECT_FALSE(Of(5) >= NAN);
    EXPECT_LT(Of(1e300), INFINITY);
}

TEST(InfiniteFloatTest, Functions) {
    InfiniteFloat two = Of(2);
    ExpectPair(two.Pow(3), 8, 0, "2^3");
    ExpectPair(two.Pow(-2), 2.5f, -1, "2^-2");
    ExpectPair(two.Pow(0), 1, 0, "2^0");
    ExpectPair(InfiniteFloat::CreateInstance(1, 6).Sqrt(), 1, 3, "sqrt 1e6");
    // The index 3 is odd, so it cannot simply be halved: the root of 4000 is about 63.245.
    EXPECT_NEAR(InfiniteFloat::CreateInstance(4, 3).Sqrt().ToFloat(), 63.245f, 0.01f);
    ExpectPair(Of(-9).Sqrt(), 0, 0, "sqrt negative");
    ExpectPair(InfiniteFloat::CreateInstance(1.5f, 6).Floor(), 1.5f, 6, "floor big");
    ExpectPair(Of(12.7).Floor(), 12, 0, "floor 12.7");
    EXPECT_EQ(Of(12.7).FloorToInt(), 12);
    EXPECT_EQ(Of(1e20).FloorToInt(), INT32_MAX);  // outside the range: the nearest end
    ExpectPair(InfiniteFloat::Factorial(5), 120, 0, "5!");
    ExpectPair(InfiniteFloat::Factorial(0), 1, 0, "0!");
    EXPECT_NEAR(Of(10).Log().ToFloat(), std::log(10.0f), 1e-3f);
    EXPECT_NEAR(Of(1).Exp().ToFloat(), std::exp(1.0f), 1e-4f);
    EXPECT_NEAR(Of(1.5).Pow(2.0f).ToFloat(), 2.25f, 1e-3f);
    EXPECT_NEAR(Of(2).Log().ToFloat(), 0.703f, 1e-3f);  // the series is slow at y = 1, as the library has it
    EXPECT_EQ(Of(123456).ToULong(), 123456u);
    EXPECT_EQ(InfiniteFloat(uint64_t{1500000000000}).ToULong(), 1500000000000u);
    EXPECT_EQ(Of(-5).ToULong(), 0u);
    // Ten to the 84th is a multiple of 2 to the 64th, so nothing is left of it in 64 bits.
    EXPECT_EQ(InfiniteFloat::CreateInstance(1, 90).ToULong(), 0u);  // 10^84 wrapped in 64 bits
    EXPECT_FLOAT_EQ(Of(0.05).ToFloat(), 0.05f);
}

TEST(InfiniteFloatTest, WesternText) {
    struct Case {
        InfiniteFloat number;
        const char* text;
    };
    for (const Case& c : {Case{InfiniteFloat::Zero(), "0.0"}, Case{Of(12.34), "12.3"}, Case{Of(999), "999.0"},
                          Case{Of(1234), "1.2K"}, Case{Of(2.5e16), "25.0Q"}, Case{Of(1.5e18), "1.5e18"},
                          Case{Of(0.05), "5.00e-2"}, Case{Of(1999), "1.9K"}, Case{Of(-1234), "-1.3K"},
                          Case{Of(123456789), "123.4M"}})
        EXPECT_EQ(c.number.ToString(), c.text);
    EXPECT_EQ(Of(0.4).ToStringInt(1, 3), "0");
    EXPECT_EQ(Of(12.96).ToStringInt(1, 3), "13");
    EXPECT_EQ(Of(12.5).ToStringInt(1, 3), "13");  // halves away from zero
    EXPECT_EQ(Of(123456).ToStringInt(1, 9), "123,456");
    EXPECT_EQ(Of(1234.5678).ToString(2, 6), "1,234.56");
    EXPECT_EQ(Of(12.5).ToString(0, 3), "12");  // cut before formatting, never rounded up
    const std::array<std::string, 3> mine = {"", "k", "m"};
    // The list holds one unit for each three powers of ten. Index 6 picks the third entry; index 9
    // is past the end and falls back to the exponent form.
    EXPECT_EQ(Of(2.5e6).ToString(mine), "2.5m");
    EXPECT_EQ(Of(2.5e9).ToString(mine), "2.5e9");
    EXPECT_EQ(Of(7).ToString(1, -5), "7.0");  // a minimum below the number's exponent
}

// Units here step by four powers of ten, so 12,345,678 is 1234.5678 ten-thousands and is cut to
// one decimal.
TEST(InfiniteFloatTest, MyriadText) {
    EXPECT_EQ(Of(123).ToChineseNumerals(), "123.0");
    EXPECT_EQ(Of(12345678).ToChineseNumerals(), "1234.5万");
    EXPECT_EQ(Of(1e48).ToChineseNumerals(), "1.0極");
    EXPECT_EQ(Of(1e52).ToChineseNumerals(), "1.00極+1");
    EXPECT_EQ(Of(5000).ToChineseNumeralsInt(), "5000");
    EXPECT_EQ(Of(5000).ToChineseNumerals(), "5000.0");
    EXPECT_EQ(Of(0.05).ToChineseNumerals(), "5.0極+-2");
    EXPECT_EQ(Of(0.05).ToChineseNumeralsInt(), "0");
    EXPECT_EQ(Of(3e8).ToChineseNumerals(), "3.0億");
    const std::array<std::string, 2> mine = {"", "M"};
    EXPECT_EQ(Of(12345678).ToChineseNumerals(mine, "X"), "1234.5M");
    EXPECT_EQ(Of(1e9).ToChineseNumerals(mine, "X"), "1.00X+2");
}

TEST(InfiniteFloatTest, StoredForm) {
    InfiniteFloat f = InfiniteFloat::CreateInstance(1.25f, 12);
    std::string xml = MyLib::StringExtensions::DataToXML(f);
    EXPECT_EQ(xml.rfind("<InfiniteFloat ", 0), 0u);
    // 1.25 is exact in binary, so both the text and the equality after reading back can be checked
    // without a tolerance.
    EXPECT_NE(xml.find("<index>12</index><value>1.25</value>"), std::string::npos) << xml;
    EXPECT_EQ(MyLib::StringExtensions::XMLToData<InfiniteFloat>(xml), f);
}
