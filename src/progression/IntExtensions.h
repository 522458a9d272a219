// IntExtensions: small helpers on 32- and 64-bit integers: parity, random sign and weighted choice,
// decimal digits, and number-to-text forms (thousands commas, minutes:seconds, Japanese numerals,
// SI-prefixed short form).
#pragma once
#include <cstdint>
#include <random>
#include <span>
#include <string>

namespace MyLib {

class IntExtensions {
public:
    // v remainder 2 is 1 (so false for negative odd numbers).
    static bool IsOdd(int64_t v) { return v % 2 == 1; }
    // The lowest bit is 0.
    static bool IsEven(int64_t v) { return (v & 1) == 0; }
    // −1 or +1, each with probability one half.
    static int RandomPlusMinus();
    static int RandomPlusMinus(std::mt19937& random);
    // Draws r from 1 … sum of the ratios and returns the first index whose weight is ≥ the remaining r
    // (subtracting each weight passed); −1 when none (for example when the weights sum to 0 or less).
    static int RandomChooseRatio(std::span<const int> ratios);
    static int RandomChooseRatio(std::mt19937& random, std::span<const int> ratios);
    // The i-th decimal digit from the right (i = 1: the units); 0 for i ≤ 0 or beyond the 19th digit.
    static int64_t PickUp(int64_t v, int i);
    // "12,345,678".
    static std::string ToStringWithDigitCommas(int64_t v);
    // "mm:ss" from seconds, two digits each.
    static std::string ToTimeString(int64_t v);
    // Japanese numerals: 10 → 十, 21 → 二十一, 10000 → 一万; 0 → 〇; negative numbers in plain digits.
    static std::string ToChineseNumerals(int64_t n);
    // "12.3M" for 12,345,678; prefixes k M G T P E Z Y. `decimalPoint` is not used.
    static std::string ToMetricPrefix(uint64_t v, int decimalPoint = 1);
};

}  // namespace MyLib
