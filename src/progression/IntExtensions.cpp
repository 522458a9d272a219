/*
 * Handles integers mostly through their decimal digits: the text forms group the output of
 * std::to_string or peel digits off with % 10. Random choices come from a Mersenne Twister, either
 * the caller's, which makes them repeatable for a given seed, or one seeded here.
 */
#include "progression/IntExtensions.h"

#include <algorithm>
#include <numeric>

namespace MyLib {
namespace {
std::mt19937& SharedRandom() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

// Sets the sign aside so that it is not counted as a digit, then puts a comma wherever the digits
// left are a multiple of three: "-123456" gets one at i = 3 and becomes "-123,456".
std::string WithCommas(std::string digits) {
    bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.erase(0, 1);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

// Pads to two digits but never cuts, so 6000 seconds reads "100:00".
std::string TwoDigits(int64_t v) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (s.size() < 2) s.insert(s.begin(), 2 - s.size(), '0');
    return v < 0 ? "-" + s : s;
}
}  // namespace

int IntExtensions::RandomPlusMinus() { return RandomPlusMinus(SharedRandom()); }

int IntExtensions::RandomPlusMinus(std::mt19937& random) {
    return std::uniform_int_distribution<int>(0, 1)(random) * 2 - 1;
}

int IntExtensions::RandomChooseRatio(std::span<const int> ratios) {
    std::mt19937 random{std::random_device{}()};
    return RandomChooseRatio(random, ratios);
}

int IntExtensions::RandomChooseRatio(std::mt19937& random, std::span<const int> ratios) {
    // Summed in 64 bits so that large int weights do not overflow.
    int64_t sum = std::accumulate(ratios.begin(), ratios.end(), int64_t{0});
    if (sum < 1) return -1;
    int64_t r = std::uniform_int_distribution<int64_t>(1, sum)(random);
    // For weights {2, 0, 3}, r = 2 gives index 0; r = 3 becomes 1 after the first weight, passes
    // the 0 and gives index 2. The remaining r stays at least 1, so a zero weight is never chosen.
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        if (ratios[i] >= r) return static_cast<int>(i);
        r -= ratios[i];
    }
    return -1;
}

int64_t IntExtensions::PickUp(int64_t v, int i) {
    // The 19th digit needs the divisor 10^18, which fits in int64_t; a 20th would overflow it.
    if (i <= 0 || i > 19) return 0;
    if (i == 1) return v % 10;
    int64_t divisor = 1;
    for (int k = 1; k < i; ++k) divisor *= 10;
    return (v / divisor) % 10;
}

std::string IntExtensions::ToStringWithDigitCommas(int64_t v) { return WithCommas(std::to_string(v)); }

std::string IntExtensions::ToTimeString(int64_t v) { return TwoDigits(v / 60) + ":" + TwoDigits(v % 60); }

std::string IntExtensions::ToChineseNumerals(int64_t n) {
    if (n < 0) return std::to_string(n);
    if (n == 0) return "〇";
    static const char* const myriad[] = {"", "万", "億", "兆", "京"};
    static const char* const place[] = {"", "十", "百", "千"};
    static const char* const digit[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    std::string text;
    for (int k = 0; n > 0; ++k, n /= 10) {
        // The unit is written before the zero check below, because a group's last digit may be 0
        // while the group is not: 100000 still needs its 万.
        if (k % 4 == 0 && n % 10000 != 0) text = myriad[k / 4] + text;
        int d = static_cast<int>(n % 10);
        if (d == 0) continue;
        // A one is silent before 十, 百 and 千 but written at the end of a group: 12010 becomes
        // 一万二千十.
        if (d == 1 && k % 4 != 0) text = place[k % 4] + text;
        else text = std::string(digit[d]) + place[k % 4] + text;
    }
    return text;
}

std::string IntExtensions::ToMetricPrefix(uint64_t v, int decimalPoint) {
    (void)decimalPoint;
    static const char* const prefix[] = {"", "k", "M", "G", "T", "P", "E", "Z", "Y"};
    std::string s = WithCommas(std::to_string(v));
    if (s.size() < 4) return s;
    std::size_t comma = s.find(',');
    // Keeps one digit after the first comma and cuts the rest without rounding: "1,999" gives
    // "1.9k".
    std::string head = s.substr(0, comma + 2);
    head[comma] = '.';
    std::size_t commas = static_cast<std::size_t>(std::count(s.begin(), s.end(), ','));
    return head + prefix[std::min<std::size_t>(commas, 8)];
}

}  // namespace MyLib
