// FloatText: floats written as text and read back the same on every platform. Saves, settings and the
// numbers on screen must be byte-identical on the desktop and in the browser, and the browser's C++
// library has no floating-point std::to_chars / std::from_chars; so these follow those functions' rules
// exactly, built on the C library's correctly rounded printf and strtof (glibc and musl alike).
//
// - Shortest: the fewest significant digits that read back as the same float, in fixed or scientific
//   notation, whichever is shorter (fixed on a tie): "0.1", "1e+10", "123456.79", "-0", "inf", "nan".
// - ShortestFixed: the same digits, always in fixed notation ("10000000000", "0.0001"); a float too
//   large to have a fraction is written as its exact integer value.
// - Parse: the whole text must be a decimal number ("-1.5", "2e-3", ".5", "inf", "nan"); no leading
//   '+', no white space, no hexadecimal; a number beyond the float range (overflow, or a non-zero number
//   that rounds to zero) is refused rather than clamped.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct FloatText {
    static std::string Shortest(float value);
    static std::string ShortestFixed(float value);
    static std::optional<float> Parse(std::string_view text);
};

}  // namespace Engine
