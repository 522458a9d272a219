/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Encode looks
 * characters up in the alphabet and can break lines; Decode uses the reverse table built from that
 * alphabet and skips the line breaks, so it accepts wrapped output.
 */
#include "persistence/Base64.h"

#include <array>
#include <stdexcept>

namespace MyLib {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built at compile time. Unlisted characters hold -1, which is how Decode recognises them.
constexpr std::array<signed char, 256> MakeReverse() {
    std::array<signed char, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return table;
}
constexpr std::array<signed char, 256> kReverse = MakeReverse();

bool IsSkippedSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string Base64::Encode(std::string_view bytes, std::size_t lineLength) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4 + (lineLength ? bytes.size() / lineLength * 2 : 0));
    std::size_t column = 0;
    auto put = [&](char c) {
        // The break is written only when another character follows, so the text does not end in
        // one.
        if (lineLength && column == lineLength) {
            out += "\r\n";
            column = 0;
        }
        out.push_back(c);
        ++column;
    };
    std::size_t i = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (; i + 3 <= bytes.size(); i += 3) {
        // Packs three bytes into 24 bits and cuts them into four 6-bit indexes: "Man" becomes 19,
        // 22, 5, 46, giving "TWFu".
        unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    std::size_t rest = bytes.size() - i;
    // One leftover byte fills two characters and two leftover bytes fill three: "M" gives "TQ=="
    // and "Ma" gives "TWE=".
    if (rest == 1) {
        unsigned v = p[i] << 16;
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put('=');
        put('=');
    } else if (rest == 2) {
        unsigned v = (p[i] << 16) | (p[i + 1] << 8);
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put('=');
    }
    return out;
}

std::string Base64::Decode(std::string_view text) {
    // Gather the significant characters first: padding rules are about their positions.
    std::string chars;
    chars.reserve(text.size());
    for (char c : text)
        if (!IsSkippedSpace(c)) chars.push_back(c);
    if (chars.size() % 4 != 0) throw std::invalid_argument("Base64: length is not a multiple of 4");
    std::size_t padding = 0;
    if (!chars.empty() && chars.back() == '=') ++padding;
    if (chars.size() >= 2 && chars[chars.size() - 2] == '=') ++padding;
    std::string out;
    out.reserve(chars.size() / 4 * 3);
    for (std::size_t i = 0; i < chars.size(); i += 4) {
        bool last = i + 4 == chars.size();
        unsigned v = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char c = chars[i + j];
            int d;
            if (c == '=') {
                // Padding may stand only at the end of the last group. "T=Q=" counts one padding
                // character, so the '=' at position 1 lies before position 3 and is refused.
                if (!last || j < 4 - padding) throw std::invalid_argument("Base64: misplaced padding");
                d = 0;
            } else {
                d = kReverse[static_cast<unsigned char>(c)];
                if (d < 0) throw std::invalid_argument("Base64: character outside the alphabet");
            }
            v = (v << 6) | static_cast<unsigned>(d);
        }
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        // Each padding character drops one byte from the last group: "TQ==" yields one byte,
        // "TWE=" two.
        if (!last || padding < 2) out.push_back(static_cast<char>((v >> 8) & 0xFF));
        if (!last || padding < 1) out.push_back(static_cast<char>(v & 0xFF));
    }
    return out;
}

}  // namespace MyLib
