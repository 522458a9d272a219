// InfiniteFloat: the shared library's number type for amounts that outgrow machine integers: a
// single-precision mantissa and a 64-bit decimal exponent (value × 10^index), with arithmetic,
// comparisons, a few transcendental functions and two text forms (Western abbreviations K, M, B, T, Q
// and the Japanese myriad units). Every result is normalised: engineering form for positive exponents
// (index a multiple of 3, 1 ≤ |value| < 1000), scientific form for negative ones, zero as (0, 0).
// A value type; no game rule or stored record of this game uses it.
#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace pugi {
class xml_node;
}

namespace MyLib {

class InfiniteFloat {
public:
    static constexpr const char* DataContractName = "InfiniteFloat";
    // Abbreviations for exponents 0, 3, 6, 9, 12, 15.
    static const std::array<std::string, 6> unit;
    // Myriad units for 10^0, 10^4, … 10^48.
    static const std::array<std::string, 13> unitC;

    InfiniteFloat() = default;
    // Pre-aligns the exponent to a multiple of 3 (truncating toward zero), then normalises.
    InfiniteFloat(float value, int64_t index);
    explicit InfiniteFloat(uint64_t value);
    // Normalises (value, index) without the pre-alignment.
    static InfiniteFloat CreateInstance(float value, int64_t index);
    static InfiniteFloat Zero() { return InfiniteFloat(); }
    static InfiniteFloat One() { return CreateInstance(1.0f, 0); }
    void Reset() { *this = InfiniteFloat(); }

    float Value() const { return value; }
    int64_t Index() const { return index; }

    // The normalisation of a float mantissa; an infinity or NaN becomes 1 with a warning.
    static std::pair<float, int64_t> ToShorten(float value, int64_t index);
    // The split of a double into a mantissa below 1000 and a decimal exponent.
    static std::pair<double, int64_t> ToShorten(double value);

    friend InfiniteFloat operator+(const InfiniteFloat& a, const InfiniteFloat& b);
    friend InfiniteFloat operator-(const InfiniteFloat& a, const InfiniteFloat& b);
    friend InfiniteFloat operator*(const InfiniteFloat& a, const InfiniteFloat& b);
    friend InfiniteFloat operator/(const InfiniteFloat& a, const InfiniteFloat& b);
    friend InfiniteFloat operator+(const InfiniteFloat& a, float f);
    friend InfiniteFloat operator+(float f, const InfiniteFloat& a);
    friend InfiniteFloat operator-(const InfiniteFloat& a, float f);
    friend InfiniteFloat operator-(float f, const InfiniteFloat& a);
    friend InfiniteFloat operator*(const InfiniteFloat& a, float f);
    friend InfiniteFloat operator*(float f, const InfiniteFloat& a);
    friend InfiniteFloat operator/(const InfiniteFloat& a, float f);
    friend InfiniteFloat operator/(float f, const InfiniteFloat& a);
    friend InfiniteFloat operator*(const InfiniteFloat& a, double d);
    friend InfiniteFloat operator*(double d, const InfiniteFloat& a);
    friend InfiniteFloat operator/(const InfiniteFloat& a, double d);
    friend InfiniteFloat operator/(double d, const InfiniteFloat& a);

    // Ordering by the numbers' values, signs and zero included (also across different exponents).
    static std::partial_ordering Compare(const InfiniteFloat& a, const InfiniteFloat& b);
    static std::partial_ordering Compare(const InfiniteFloat& a, float f);
    friend bool operator<(const InfiniteFloat& a, const InfiniteFloat& b) { return Compare(a, b) < 0; }
    friend bool operator>(const InfiniteFloat& a, const InfiniteFloat& b) { return Compare(a, b) > 0; }
    friend bool operator<=(const InfiniteFloat& a, const InfiniteFloat& b) { return Compare(a, b) <= 0; }
    friend bool operator>=(const InfiniteFloat& a, const InfiniteFloat& b) { return Compare(a, b) >= 0; }
    friend bool operator<(const InfiniteFloat& a, float f) { return Compare(a, f) < 0; }
    friend bool operator>(const InfiniteFloat& a, float f) { return Compare(a, f) > 0; }
    friend bool operator<=(const InfiniteFloat& a, float f) { return Compare(a, f) <= 0; }
    friend bool operator>=(const InfiniteFloat& a, float f) { return Compare(a, f) >= 0; }
    friend bool operator<(float f, const InfiniteFloat& a) { return Compare(a, f) > 0; }
    friend bool operator>(float f, const InfiniteFloat& a) { return Compare(a, f) < 0; }
    friend bool operator<=(float f, const InfiniteFloat& a) { return Compare(a, f) >= 0; }
    friend bool operator>=(float f, const InfiniteFloat& a) { return Compare(a, f) <= 0; }
    // The same stored pair.
    friend bool operator==(const InfiniteFloat& a, const InfiniteFloat& b) = default;

    InfiniteFloat Pow(int p) const;
    InfiniteFloat Pow(float p) const;
    // The logarithm series of 1 + y after halving below 2; meant for positive numbers. Its running time
    // grows with the exponent.
    InfiniteFloat Log() const;
    InfiniteFloat Exp() const;
    InfiniteFloat Sqrt() const;
    static InfiniteFloat Factorial(uint32_t n);
    InfiniteFloat Floor() const;
    // Truncated to 32 bits; numbers outside the range give the nearest end of it.
    int32_t FloorToInt() const;
    static InfiniteFloat Lerp(const InfiniteFloat& a, const InfiniteFloat& b, float t);
    float ToFloat() const;
    // Negative numbers give 0; above 10^6 the digits are multiplied out in 64-bit arithmetic (wrapping).
    uint64_t ToULong() const;

    // "1.2K", "25.0Q", "1.5e18", "5.00e-2": one decimal, units from 10^3.
    std::string ToString() const;
    std::string ToString(std::span<const std::string> units) const;
    std::string ToString(uint32_t decimalCount, int32_t minIndex) const;
    std::string ToStringInt(uint32_t decimalCount, int32_t minIndex) const;
    // "123.0", "1234.5万", "1.0極", "1.00極+1".
    std::string ToChineseNumerals() const;
    std::string ToChineseNumerals(std::span<const std::string> units, const std::string& lastUnit) const;
    std::string ToChineseNumeralsInt() const;
    std::string ToChineseNumeralsInt(std::span<const std::string> units, const std::string& lastUnit) const;

    std::string _ToString(std::span<const std::string> units, bool isInt, uint32_t decimalCount, int32_t minIndex) const;
    // zeroIndexDecimals: 1 for the "{0:F1}" form, 0 for "{0:F0}".
    std::string _ToChineseNumerals(int zeroIndexDecimals, std::span<const std::string> units,
                                   const std::string& lastUnit, bool isInt) const;

    // Stored form: members "index" and "value".
    void WriteXmlMembers(pugi::xml_node record) const;
    static InfiniteFloat ReadXmlMembers(pugi::xml_node record);

    // Text of a float with exactly `decimals` decimals, rounded half away from zero on the float's
    // shortest digits, with "," thousands groups when `grouping` (the "N" form) or without (the "F" form).
    static std::string FormatFixed(double x, int decimals, bool grouping);

private:
    float value = 0.0f;
    int64_t index = 0;
};

}  // namespace MyLib
