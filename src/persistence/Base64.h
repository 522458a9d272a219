// Base64: the standard Base64 text form of bytes (alphabet A–Z a–z 0–9 + /, "=" padding). Used by the
// text cipher (no line breaks) and by the compressed text form (a CR LF after every 76 characters).
// Decoding is strict about the alphabet and padding and skips only the whitespace a line break adds.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace MyLib {

class Base64 {
public:
    // The Base64 text of `bytes`; with lineLength > 0 a CR LF follows every lineLength characters
    // (never after the last one).
    static std::string Encode(std::string_view bytes, std::size_t lineLength = 0);
    // The bytes behind `text`. Spaces, tabs, CR and LF are skipped; any other character outside the
    // alphabet, a length that is not a multiple of 4, or misplaced "=" throws std::invalid_argument.
    static std::string Decode(std::string_view text);
};

}  // namespace MyLib
