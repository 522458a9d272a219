#include "engine/core/FloatText.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Engine {
namespace {

// A positive float as its shortest decimal: value = d0.d1d2… × 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// printf and strtof follow LC_NUMERIC; the texts here always use '.'.
char LocalePoint() {
    const char* point = std::localeconv()->decimal_point;
    return point && point[0] ? point[0] : '.';
}

float ReadBack(const std::string& digits, int exponent) {
    // digits × 10^(exponent − (n − 1)): an integer mantissa needs no decimal point at all.
    const std::string text = digits + "e" + std::to_string(exponent - static_cast<int>(digits.size()) + 1);
    return std::strtof(text.c_str(), nullptr);
}

// The p-digit decimal nearest to `value`, from printf's correctly rounded "%.*e".
Decimal Rounded(float value, int p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", p - 1, static_cast<double>(value));
    Decimal d;
    const char* c = buffer;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') d.digits += *c;
    if (*c == 'e') d.exponent = std::atoi(c + 1);
    return d;
}

// `digits` plus `step` (±1) in the last place, carrying; the exponent moves when the digit count does.
Decimal Neighbour(const Decimal& d, int step) {
    uint64_t m = std::strtoull(d.digits.c_str(), nullptr, 10);
    if (step < 0 && m == 0) return d;
    m = step > 0 ? m + 1 : m - 1;
    Decimal n;
    n.digits = std::to_string(m);
    n.exponent = d.exponent + static_cast<int>(n.digits.size()) - static_cast<int>(d.digits.size());
    return n;
}

void StripTrailingZeros(Decimal& d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// The fewest digits that read back as `value` (positive, finite, non-zero); among those, the nearest.
// A float needs at most 9 significant digits. The nearest p-digit decimal is tried first; next to a
// power of two the gap below a float is half the gap above it, so when the nearest lies outside the
// narrow side its neighbour on the wide side may still read back.
Decimal ShortestDigits(float value) {
    for (int p = 1; p <= 9; ++p) {
        Decimal d = Rounded(value, p);
        for (const Decimal& candidate : {d, Neighbour(d, +1), Neighbour(d, -1)}) {
            if (ReadBack(candidate.digits, candidate.exponent) == value) {
                Decimal found = candidate;
                StripTrailingZeros(found);
                return found;
            }
        }
    }
    return Rounded(value, 9);
}

std::string ExactInteger(float magnitude) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
    return buffer;
}

std::string FixedText(float magnitude, const Decimal& d) {
    const int n = static_cast<int>(d.digits.size());
    // All digits before the point: the float is a whole number (every float from 2^24 up is one), and
    // its exact value is written rather than the shortest digits padded with zeros.
    if (d.exponent >= n - 1) return ExactInteger(magnitude);
    std::string out;
    if (d.exponent < 0) {
        // 0.000ddd: the point, then a zero for each place between it and the first digit.
        out = "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
        return out;
    }
    const auto whole = static_cast<std::size_t>(d.exponent + 1);
    out.append(d.digits, 0, whole);
    out += '.';
    out.append(d.digits, whole);
    return out;
}

std::string ScientificText(const Decimal& d) {
    std::string out(1, d.digits[0]);
    if (d.digits.size() > 1) {
        out += '.';
        out.append(d.digits, 1);
    }
    const int e = d.exponent;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    out += buffer;
    return out;
}

// `text` after a minus sign when `negative`. The sign is written first and the text appended to it:
// putting it in front of the finished text moves the text along inside its own buffer, which GCC 12
// at -O3 takes for an overlapping copy of unbounded size (a false -Wrestrict).
std::string WithSign(bool negative, const std::string& text) {
    std::string out = negative ? "-" : "";
    out += text;
    return out;
}

std::optional<std::string> Special(float value) {
    if (std::isnan(value)) return std::string(std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return std::string(value < 0 ? "-inf" : "inf");
    if (value == 0) return std::string(std::signbit(value) ? "-0" : "0");
    return std::nullopt;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// "nan" or "nan(" letters, digits, underscores ")".
bool IsNanText(std::string_view s) {
    if (s.size() < 3 || !EqualsIgnoringCase(s.substr(0, 3), "nan")) return false;
    if (s.size() == 3) return true;
    if (s[3] != '(' || s.back() != ')') return false;
    for (char c : s.substr(4, s.size() - 5))
        if (!IsDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '_') return false;
    return true;
}

// digits [. digits] [e [+-] digits], with at least one digit in the mantissa. Sets `nonZero` when a
// mantissa digit is not 0.
bool IsDecimalText(std::string_view s, bool& nonZero) {
    std::size_t i = 0, mantissaDigits = 0;
    nonZero = false;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) nonZero |= s[i] != '0';
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) nonZero |= s[i] != '0';
    if (mantissaDigits == 0) return false;
    if (i == s.size()) return true;
    if (s[i] != 'e' && s[i] != 'E') return false;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
    }
    return i > exponentStart && i == s.size();
}

}  // namespace

std::string FloatText::Shortest(float value) {
    if (auto special = Special(value)) return *special;
    const float magnitude = std::fabs(value);
    const Decimal d = ShortestDigits(magnitude);
    const std::string fixed = FixedText(magnitude, d);
    const std::string scientific = ScientificText(d);
    return WithSign(value < 0, fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string FloatText::ShortestFixed(float value) {
    if (auto special = Special(value)) return *special;
    const float magnitude = std::fabs(value);
    return WithSign(value < 0, FixedText(magnitude, ShortestDigits(magnitude)));
}

std::optional<float> FloatText::Parse(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view body = negative ? text.substr(1) : text;
    if (EqualsIgnoringCase(body, "inf") || EqualsIgnoringCase(body, "infinity"))
        return negative ? -INFINITY : INFINITY;
    if (IsNanText(body)) return negative ? -NAN : NAN;
    bool nonZero = false;
    if (!IsDecimalText(body, nonZero)) return std::nullopt;
    std::string copy(text);
    if (const char point = LocalePoint(); point != '.')
        for (char& c : copy)
            if (c == '.') c = point;
    const float value = std::strtof(copy.c_str(), nullptr);
    if (std::isinf(value) || (value == 0 && nonZero)) return std::nullopt;
    return value;
}

}  // namespace Engine
