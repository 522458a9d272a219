/*
 * Does decimal arithmetic on a float mantissa and a 64-bit exponent. The operators work out a raw
 * pair and pass it to CreateInstance, which brings it into stored form through ToShorten. Sums and
 * comparisons first align the smaller exponent to the larger; products and quotients just add or
 * subtract exponents. Powers, logarithm and exponential are built from these operators. The text
 * functions pick a unit or exponent from the stored pair, cut the mantissa downwards and leave the
 * digits to FormatFixed.
 */
#include "common/InfiniteFloat.h"

#include "engine/app/Log.h"
#include "engine/core/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace MyLib {
namespace {
// 10^k with the single-precision power function.
float Pow10(double k) { return std::pow(10.0f, static_cast<float>(k)); }

// Exponent arithmetic wraps instead of overflowing (a number pushed past 10^(2^63) is nonsense either way,
// but must not be undefined behaviour).
int64_t Add(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t Sub(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
int64_t Neg(int64_t a) { return Sub(0, a); }
// Subtracts as doubles, so exponents from opposite ends of the 64-bit range give a huge difference
// instead of an overflow; Pow10 of a very negative one is simply 0.
double Diff(int64_t a, int64_t b) { return static_cast<double>(a) - static_cast<double>(b); }

// Keeps the loops of ToShorten finite: an infinite mantissa times 0.001 stays infinite and would
// never drop below 1000. Negative infinity becomes plus 1 too.
float CheckFinite(float v) {
    if (std::isinf(v)) {
        Engine::Log::Warning("float value is Infinity.");
        return 1.0f;
    }
    if (std::isnan(v)) {
        Engine::Log::Warning("float value is NaN.");
        return 1.0f;
    }
    return v;
}

// Cut to d decimals: never rounded up.
float Cut(float x, uint32_t d) {
    if (d == 0) return std::floor(x);
    // Cut(1.29, 1) takes floor(12.9) = 12 and gives 1.2. Negative numbers move away from zero:
    // -1.21 gives -1.3.
    return std::floor(x * Pow10(d)) * Pow10(-static_cast<double>(d));
}

int Sign(float v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Converting a floating number outside the integer's range is undefined, so the ends are tested
// before the cast. The largest 64-bit value rounds up to 2^64 as a double, and the >= test catches
// that as well.
template <class Int>
Int SaturatingCast(double x) {
    if (std::isnan(x)) return 0;
    if (x <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (x >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(x);
}
}  // namespace

const std::array<std::string, 6> InfiniteFloat::unit = {"", "K", "M", "B", "T", "Q"};
// An entry's position is the decimal exponent divided by 4. The last entry also serves as the
// default unit for numbers beyond the table.
const std::array<std::string, 13> InfiniteFloat::unitC = {"",   "万", "億", "兆", "京", "垓", "秭",
                                                          "穣", "溝", "澗", "正", "載", "極"};

std::pair<float, int64_t> InfiniteFloat::ToShorten(float v, int64_t n) {
    v = CheckFinite(v);
    // Moves the remainder of a positive exponent into the mantissa: (5, 4) becomes (50, 3).
    if (n > 0 && n % 3 != 0) {
        v *= Pow10(static_cast<double>(n % 3));
        n -= n % 3;
        v = CheckFinite(v);  // a mantissa near the float limit can overflow on alignment
    }
    if (v > 0) {
        // Large mantissas give up three places at a time, so (1500, 0) becomes (1.5, 3) and a
        // multiple of 3 stays one.
        while (v >= 1000) { v *= 0.001f; n = Add(n, 3); }
        // A negative exponent rises in single steps until the mantissa is below 10 or the exponent
        // reaches 0: (500, -1) stops at (50, 0).
        while (v >= 10 && n < 0) { v *= 0.1f; n = Add(n, 1); }
        // While the exponent is positive a fraction borrows three places, (0.5, 3) becoming (500,
        // 0). At 0 or below, the next loop goes one place at a time: (0.05, 0) ends as (5, -2).
        while (v > 0 && v < 1 && n > 0) { v *= 1000; n = Sub(n, 3); }
        while (v > 0 && v < 1) { v *= 10; n = Sub(n, 1); }
    } else if (v < 0) {
        while (v <= -1000) { v *= 0.001f; n = Add(n, 3); }
        while (v <= -10 && n < 0) { v *= 0.1f; n = Add(n, 1); }
        while (v < 0 && v > -1 && n > 0) { v *= 1000; n = Sub(n, 3); }
        while (v < 0 && v > -1) { v *= 10; n = Sub(n, 1); }
    } else {
        // Zero drops its exponent, so zeros reached by different calculations are equal under the
        // memberwise ==.
        n = 0;
    }
    if (n > 0 && n % 3 != 0) {
        v *= Pow10(static_cast<double>(n % 3));
        n -= n % 3;
    }
    return {v, n};
}

// Lets a double beyond the float range take part: 1e50 becomes about 100 with exponent 48, and the
// operators can then narrow the mantissa to float.
std::pair<double, int64_t> InfiniteFloat::ToShorten(double x) {
    int64_t e = 0;
    if (std::isinf(x)) {
        Engine::Log::Warning("double value is Infinity.");
        return {1.0, 0};
    }
    if (std::isnan(x)) {
        Engine::Log::Warning("double value is NaN.");
        return {1.0, 0};
    }
    if (x >= 0) {
        while (x >= 1000) { x *= 0.001; e += 3; }
        while (x > 0 && x < 1) { x *= 10; e -= 1; }
    } else {
        while (x <= -1000) { x *= 0.001; e += 3; }
        while (x < 0 && x > -1) { x *= 10; e -= 1; }
    }
    return {x, e};
}

InfiniteFloat InfiniteFloat::CreateInstance(float v, int64_t i) {
    InfiniteFloat r;
    std::tie(r.value, r.index) = ToShorten(v, i);
    return r;
}

InfiniteFloat::InfiniteFloat(float v, int64_t i) {
    // Division truncates toward zero, so the remainder has the sign of i. (5, -4) becomes 0.5 with
    // exponent -3, which normalisation turns back into (5, -4).
    int64_t r = i % 3, q = i / 3;
    *this = CreateInstance(v * Pow10(static_cast<double>(r)), q * 3);
}

InfiniteFloat::InfiniteFloat(uint64_t u) {
    int64_t n = 0;
    // Drops three digits per round but leaves at least seven, about what a float can hold:
    // 12345678901 becomes 12345678 with exponent 3.
    while (u > 1000000000u) {
        u /= 1000;
        n += 3;
    }
    *this = CreateInstance(static_cast<float>(static_cast<double>(u)), n);
}

// The operand with the smaller exponent is scaled down, so the power of ten is below 1 and cannot
// overflow. (1.5, 3) + (200, 0) is 1.5 + 0.2 = 1.7 with exponent 3; an operand many decades
// smaller vanishes.
InfiniteFloat operator+(const InfiniteFloat& a, const InfiniteFloat& b) {
    if (b.index < a.index) return InfiniteFloat::CreateInstance(a.value + b.value * Pow10(Diff(b.index, a.index)), a.index);
    if (a.index < b.index) return InfiniteFloat::CreateInstance(b.value + a.value * Pow10(Diff(a.index, b.index)), b.index);
    return InfiniteFloat::CreateInstance(a.value + b.value, a.index);
}

InfiniteFloat operator-(const InfiniteFloat& a, const InfiniteFloat& b) {
    if (b.index < a.index) return InfiniteFloat::CreateInstance(a.value - b.value * Pow10(Diff(b.index, a.index)), a.index);
    if (a.index < b.index) return InfiniteFloat::CreateInstance(a.value * Pow10(Diff(a.index, b.index)) - b.value, b.index);
    return InfiniteFloat::CreateInstance(a.value - b.value, a.index);
}

InfiniteFloat operator*(const InfiniteFloat& a, const InfiniteFloat& b) {
    return InfiniteFloat::CreateInstance(a.value * b.value, Add(a.index, b.index));
}

// A zero divisor makes the mantissa infinite or NaN, which normalisation replaces by 1 with a
// warning: (5, 3) / 0 gives (1, 3).
InfiniteFloat operator/(const InfiniteFloat& a, const InfiniteFloat& b) {
    return InfiniteFloat::CreateInstance(a.value / b.value, Sub(a.index, b.index));
}

// The plain float counts as exponent 0 and is brought to a's exponent: (1.5, 3) + 200 adds 200 ×
// 10^-3 = 0.2.
InfiniteFloat operator+(const InfiniteFloat& a, float f) {
    return InfiniteFloat::CreateInstance(a.value + f * Pow10(-static_cast<double>(a.index)), a.index);
}
InfiniteFloat operator+(float f, const InfiniteFloat& a) { return a + f; }
InfiniteFloat operator-(const InfiniteFloat& a, float f) {
    return InfiniteFloat::CreateInstance(a.value - f * Pow10(-static_cast<double>(a.index)), a.index);
}
InfiniteFloat operator-(float f, const InfiniteFloat& a) {
    return InfiniteFloat::CreateInstance(f * Pow10(-static_cast<double>(a.index)) - a.value, a.index);
}
InfiniteFloat operator*(const InfiniteFloat& a, float f) { return InfiniteFloat::CreateInstance(a.value * f, a.index); }
InfiniteFloat operator*(float f, const InfiniteFloat& a) { return a * f; }
InfiniteFloat operator/(const InfiniteFloat& a, float f) { return InfiniteFloat::CreateInstance(a.value / f, a.index); }
// The float has exponent 0, so the quotient's exponent is the negated one: 6 / (2, 3) is (3, -3).
InfiniteFloat operator/(float f, const InfiniteFloat& a) { return InfiniteFloat::CreateInstance(f / a.value, Neg(a.index)); }

// The double is split before narrowing, because a direct cast to float could overflow; its
// exponent is added separately.
InfiniteFloat operator*(const InfiniteFloat& a, double d) {
    auto [m, e] = InfiniteFloat::ToShorten(d);
    return InfiniteFloat::CreateInstance(a.value * static_cast<float>(m), Add(a.index, e));
}
InfiniteFloat operator*(double d, const InfiniteFloat& a) { return a * d; }
InfiniteFloat operator/(const InfiniteFloat& a, double d) {
    auto [m, e] = InfiniteFloat::ToShorten(d);
    return InfiniteFloat::CreateInstance(a.value / static_cast<float>(m), Sub(a.index, e));
}
InfiniteFloat operator/(double d, const InfiniteFloat& a) {
    auto [m, e] = InfiniteFloat::ToShorten(d);
    return InfiniteFloat::CreateInstance(static_cast<float>(m) / a.value, Sub(e, a.index));
}

namespace {
// Order of two (mantissa, exponent) pairs by value. Equal exponents compare the mantissas. Otherwise the
// signs decide first (zero between them); for equal signs the mantissa with the smaller exponent is
// aligned to the larger exponent in single precision, as the arithmetic does (always that way round,
// so that a < b and b > a agree); an alignment that falls below the float range leaves the larger
// exponent the larger magnitude.
std::partial_ordering ComparePairs(float av, int64_t ai, float bv, int64_t bi) {
    if (ai == bi) return av <=> bv;
    int sa = Sign(av), sb = Sign(bv);
    if (sa != sb) return sa <=> sb;
    if (sa == 0) return std::partial_ordering::equivalent;
    // Swapping puts the larger exponent first, so the recursion goes one level deep; comparing 0
    // with its result reverses the order back.
    if (ai < bi) return 0 <=> ComparePairs(bv, bi, av, ai);
    // Here ai > bi: b is aligned down to a's exponent.
    double d = Diff(bi, ai);
    // For (5, 6) against (900, 3), d is -3 and 900 becomes 0.9, so the first is larger. Beyond 200
    // decades no float mantissa would survive the scaling, so 0 is used directly.
    float aligned = d < -200 ? 0.0f : std::fabs(bv) * Pow10(d);
    std::partial_ordering magnitude = std::fabs(av) <=> aligned;
    if (sa > 0) return magnitude;
    // Both numbers are negative here, so the larger magnitude is the smaller number.
    return 0 <=> magnitude;
}
}  // namespace

std::partial_ordering InfiniteFloat::Compare(const InfiniteFloat& a, const InfiniteFloat& b) {
    return ComparePairs(a.value, a.index, b.value, b.index);
}

std::partial_ordering InfiniteFloat::Compare(const InfiniteFloat& a, float f) {
    // With an unordered result <, >, <= and >= against NaN are all false.
    if (std::isnan(f)) return std::partial_ordering::unordered;
    if (std::isinf(f)) return f > 0 ? std::partial_ordering::less : std::partial_ordering::greater;
    return ComparePairs(a.value, a.index, f, 0);
}

// Multiplies |p| - 1 times, so the cost grows with |p|. A negative power is the reciprocal of the
// positive one: 2 to the -3 is 1 / 8.
InfiniteFloat InfiniteFloat::Pow(int p) const {
    if (p == 0) return One();
    InfiniteFloat base = CreateInstance(value, index);
    InfiniteFloat r = base;
    // Widened before the negation, since the lowest int has no positive counterpart in 32 bits.
    int64_t times = p > 0 ? int64_t{p} - 1 : -int64_t{p} - 1;
    for (int64_t i = 0; i < times; ++i) r = r * base;
    return p > 0 ? r : One() / r;
}

// Uses x^p = exp(p × ln x), so it shares Log's need for a positive number.
InfiniteFloat InfiniteFloat::Pow(float p) const { return (Log() * p).Exp(); }

InfiniteFloat InfiniteFloat::Log() const {
    InfiniteFloat x = *this;
    int k = 0;
    // Tests whether the number exceeds 2 by scaling the 2 to x's exponent. Each halving is counted
    // in k and paid back at the end as k × ln 2.
    while (x.value > 2.0f * Pow10(-static_cast<double>(x.index))) {
        x = x / 2.0f;
        ++k;
    }
    InfiniteFloat y = x - 1.0f;
    InfiniteFloat s = y;
    // Sums y - y²/2 + y³/3 and so on up to the 49th power, adding odd terms and subtracting even
    // ones. For 3, one halving leaves 1.5, so y = 0.5 gives about 0.4055, and adding 0.6931 makes
    // 1.0986.
    for (int i = 2; i <= 49; ++i) {
        InfiniteFloat term = y.Pow(i) / static_cast<float>(i);
        s = (i % 2 == 1) ? s + term : s - term;
    }
    return s + static_cast<float>(k) * 0.6931472f;
}

InfiniteFloat InfiniteFloat::Exp() const {
    InfiniteFloat s = 1.0f + *this;
    // Adds x^i / i! up to i = 50 to the first two terms, 1 + x. Each power is multiplied out
    // afresh.
    for (uint32_t i = 2; i <= 50; ++i) s = s + Pow(static_cast<int>(i)) / Factorial(i);
    return s;
}

InfiniteFloat InfiniteFloat::Factorial(uint32_t n) {
    InfiniteFloat r = One();
    // For n = 0 the loop does not run and the result is 1.
    for (uint32_t i = 1; i <= n; ++i) r = r * static_cast<double>(i);
    return r;
}

InfiniteFloat InfiniteFloat::Sqrt() const {
    if (value < 0) return Zero();
    if (index % 2 == 0) return CreateInstance(std::sqrt(value), index / 2);
    // An odd exponent leaves one factor of ten under the root, hence the square root of 10. The
    // shift rounds down for negative exponents too: 3 gives 1 and -3 gives -2, so (4, 3) yields 2
    // × 31.62 = 63.2.
    return CreateInstance(std::sqrt(value), 0) * CreateInstance(3.1622777f, index >> 1);
}

InfiniteFloat InfiniteFloat::Floor() const {
    // From exponent 6 upward the number is returned without cutting a fraction. Below that it is
    // multiplied out and rounded down, so -1.5 becomes -2.
    if (index > 5) return CreateInstance(value, index);
    return CreateInstance(std::floor(value * Pow10(static_cast<double>(index))), 0);
}

int32_t InfiniteFloat::FloorToInt() const {
    InfiniteFloat f = Floor();
    return SaturatingCast<int32_t>(static_cast<double>(f.value * Pow10(static_cast<double>(f.index))));
}

// t is not clamped, so values outside 0..1 extrapolate beyond a and b.
InfiniteFloat InfiniteFloat::Lerp(const InfiniteFloat& a, const InfiniteFloat& b, float t) { return a + (b - a) * t; }

// A number beyond the float range comes out as infinity.
float InfiniteFloat::ToFloat() const { return value * Pow10(static_cast<double>(index)); }

uint64_t InfiniteFloat::ToULong() const {
    if (index <= 6) return SaturatingCast<uint64_t>(static_cast<double>(value * Pow10(static_cast<double>(index))));
    // Takes the mantissa to six places as an integer, then appends the remaining zeros: (1.5, 9)
    // gives 1500000 and three more factors of ten. A negative mantissa saturates to 0 and stays 0.
    uint64_t r = SaturatingCast<uint64_t>(static_cast<double>(value * 1000000.0f));
    // Past 64 factors of ten the wrapped product is 0 for good (10^64 is a multiple of 2^64).
    int64_t times = std::min<int64_t>(index - 6, 64);
    for (int64_t i = 0; i < times; ++i) r *= 10u;
    return r;
}

std::string InfiniteFloat::FormatFixed(double x, int decimals, bool grouping) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    decimals = std::clamp(decimals, 0, 99);
    // The shortest digits that read back as the same float, in fixed notation.
    std::string text = Engine::FloatText::ShortestFixed(static_cast<float>(x));
    // The sign is set aside so that carrying and grouping handle digits only.
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.erase(0, 1);
    auto dot = text.find('.');
    std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
    if (static_cast<int>(frac.size()) > decimals) {
        // The first dropped digit alone decides the rounding. For 9.96 with one decimal it is 6,
        // so "99" carries to "00", gains a leading 1 and splits into "10" and "0".
        bool up = frac[static_cast<std::size_t>(decimals)] >= '5';
        frac.resize(static_cast<std::size_t>(decimals));
        if (up) {
            // Carry through the kept decimals, then the whole part.
            std::string digits = whole + frac;
            int i = static_cast<int>(digits.size()) - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i)] = '0';
                else {
                    ++digits[static_cast<std::size_t>(i)];
                    break;
                }
            }
            if (i < 0) digits.insert(digits.begin(), '1');
            // The split is measured from the end, because the carry may have made the whole part
            // one digit longer.
            whole = digits.substr(0, digits.size() - frac.size());
            frac = digits.substr(digits.size() - frac.size());
        }
    }
    frac.resize(static_cast<std::size_t>(decimals), '0');
    if (grouping) {
        std::string grouped;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            // A comma goes in wherever the digits still to come are a multiple of three: "1234567"
            // gets one before the 2 and one before the 5.
            if (i > 0 && (whole.size() - i) % 3 == 0) grouped.push_back(',');
            grouped.push_back(whole[i]);
        }
        whole = grouped;
    }
    // The minus is kept only if some digit is not zero, so -0.04 with one decimal reads "0.0".
    bool allZero = std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0' || c == ','; }) &&
                   std::all_of(frac.begin(), frac.end(), [](char c) { return c == '0'; });
    std::string out = (negative && !allZero) ? "-" : "";
    out += whole;
    if (decimals > 0) out += "." + frac;
    return out;
}

std::string InfiniteFloat::_ToString(std::span<const std::string> units, bool isInt, uint32_t d, int32_t minIndex) const {
    const int decimals = static_cast<int>(std::min<uint32_t>(d, 99));
    int64_t P = index;
    float m = value;
    // Finds the true decimal exponent P with a mantissa below 10: (123, 3) becomes 1.23 and 5. The
    // minIndex limit applies to P, not to the stored index.
    while (std::fabs(m) >= 10) {
        m *= 0.1f;
        P = Add(P, 1);
    }
    if (P < minIndex) {
        if (index < 0) {
            if (isInt) return "0";
            return FormatFixed(Cut(value, 2), 2, false) + "e" + std::to_string(index);
        }
        float x = value * Pow10(static_cast<double>(index));
        if (isInt) return FormatFixed(Cut(x, 1), 0, true);
        return FormatFixed(Cut(x, d), decimals, true);
    }
    int64_t u = index / 3;
    if (u >= 0 && u < static_cast<int64_t>(units.size()))
        return FormatFixed(Cut(value, d), decimals, true) + units[static_cast<std::size_t>(u)];
    // Beyond the unit table the scientific pair is written: (250, 18) with one decimal gives
    // "2.5e20".
    return FormatFixed(Cut(m, d), decimals, true) + "e" + std::to_string(P);
}

std::string InfiniteFloat::ToString() const { return _ToString(unit, false, 1, 3); }
std::string InfiniteFloat::ToString(std::span<const std::string> units) const { return _ToString(units, false, 1, 3); }
std::string InfiniteFloat::ToString(uint32_t decimalCount, int32_t minIndex) const {
    return _ToString(unit, false, decimalCount, minIndex);
}
std::string InfiniteFloat::ToStringInt(uint32_t decimalCount, int32_t minIndex) const {
    return _ToString(unit, true, decimalCount, minIndex);
}

std::string InfiniteFloat::_ToChineseNumerals(int zeroIndexDecimals, std::span<const std::string> units,
                                              const std::string& lastUnit, bool isInt) const {
    const int64_t i = index;
    // Numbers with exponent 0 need no unit, and only here and below 10^4 does zeroIndexDecimals
    // set the decimals.
    if (i == 0) return FormatFixed(Cut(value, 1), zeroIndexDecimals, false);
    if (i < 0) {
        if (isInt) return FormatFixed(0, zeroIndexDecimals, false);
        return FormatFixed(Cut(value, 1), 1, false) + lastUnit + "+" + std::to_string(i);
    }
    // The decimal exponent of the number and its mantissa below 10, then groups of four digits.
    float b = value;
    int64_t E = i;
    while (std::fabs(b) >= 10) {
        b *= 0.1f;
        E = Add(E, 1);
    }
    const int64_t count = static_cast<int64_t>(units.size());
    // g selects the unit and r is how many places the mantissa moves within its group. For
    // 12345600, E = 7 gives g = 1 and r = 3, so 1.23456 becomes 1234.5 in units of 万.
    int64_t g = E / 4, r = E % 4;
    // g is negative only if the exponent wrapped around; such numbers take the same route as those
    // past the last unit.
    if (g >= count || g < 0) {
        float v = value;
        int64_t j = i;
        while (std::fabs(v) >= 10) {
            v *= 0.1f;
            j = Add(j, 1);
        }
        // The suffix counts decades above the last unit's group. With 13 units that group ends at
        // 10^51, so 10^52 is written with "+1".
        return FormatFixed(Cut(v, 2), 2, false) + lastUnit + "+" + std::to_string(Sub(j, 4 * count - 1));
    }
    float c = std::floor(b * Pow10(static_cast<double>(r)) * 10) * 0.1f;
    if (g > 0) return FormatFixed(c, 1, false) + units[static_cast<std::size_t>(g)];
    return FormatFixed(c, zeroIndexDecimals, false);
}

std::string InfiniteFloat::ToChineseNumerals() const { return _ToChineseNumerals(1, unitC, unitC.back(), false); }
std::string InfiniteFloat::ToChineseNumerals(std::span<const std::string> units, const std::string& lastUnit) const {
    return _ToChineseNumerals(1, units, lastUnit, false);
}
// Differs from ToChineseNumerals only below 10^4, where decimals are left out and a negative
// exponent gives "0".
std::string InfiniteFloat::ToChineseNumeralsInt() const { return _ToChineseNumerals(0, unitC, unitC.back(), true); }
std::string InfiniteFloat::ToChineseNumeralsInt(std::span<const std::string> units, const std::string& lastUnit) const {
    return _ToChineseNumerals(0, units, lastUnit, true);
}

}  // namespace MyLib
