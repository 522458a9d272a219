/*
 * Turns text into numbers, versions, colours and layer masks, and packs text into a compressed
 * form and back. The version and list parsers share SplitKeepEmpty, which keeps empty pieces so
 * that the number parsers can refuse them. Bad numbers throw, while an unknown colour falls back
 * to magenta. The layer resolver is the one piece of changeable state that outlives a call;
 * ToLayer consults it, and both ToLayerMask forms go through ToLayer. CheckPictograph judges text
 * by a round trip through Convert.
 */
#include "persistence/StringExtensions.h"

#include "engine/core/Layers.h"
#include "persistence/Base64.h"

#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace MyLib {
namespace {
// Kept in a function-local static so that it exists before its first use, even from another
// static's initialiser. It starts empty, which ToLayer takes as "use the engine's table".
StringExtensions::LayerResolver& Resolver() {
    static StringExtensions::LayerResolver resolver;
    return resolver;
}

// "1..2" gives "1", "" and "2", and an empty text gives one empty piece, so the result is never
// empty. The pieces are views into `s`, whose characters must outlive them.
std::vector<std::string_view> SplitKeepEmpty(std::string_view s, char sep) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t pos = s.find(sep, start);
        if (pos == std::string_view::npos) {
            pieces.push_back(s.substr(start));
            return pieces;
        }
        pieces.push_back(s.substr(start, pos - start));
        start = pos + 1;
    }
}

// Returns 64 bits although the value must fit in 32, so that CompareVersion can subtract two
// pieces without overflow.
int64_t ParseVersionPiece(std::string_view piece) {
    int64_t v = 0;
    std::string_view s = piece;
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto result = std::from_chars(s.data(), s.data() + s.size(), v);
    // The check on result.ptr refuses trailing characters: for "3b" from_chars succeeds but stops
    // at the "b".
    if (s.empty() || result.ec != std::errc() || result.ptr != s.data() + s.size() ||
        v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw std::invalid_argument("version piece \"" + std::string(piece) + "\" is not a decimal integer");
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    // Must be lower case, because ToColor lowers its input before comparing.
    const char* name;
    glm::vec4 color;
};
// The colour names the HTML colour parser knows.
const NamedColor kNamedColors[] = {
    {"red", {1, 0, 0, 1}},          {"cyan", {0, 1, 1, 1}},          {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 0.627451f, 1}}, {"lightblue", {0.678431f, 0.847059f, 0.901961f, 1}},
    {"purple", {0.501961f, 0, 0.501961f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},      {"white", {1, 1, 1, 1}},         {"silver", {0.752941f, 0.752941f, 0.752941f, 1}},
    {"grey", {0.501961f, 0.501961f, 0.501961f, 1}}, {"gray", {0.501961f, 0.501961f, 0.501961f, 1}},
    {"black", {0, 0, 0, 1}},        {"orange", {1, 0.647059f, 0, 1}}, {"brown", {0.647059f, 0.164706f, 0.164706f, 1}},
    {"maroon", {0.501961f, 0, 0, 1}}, {"green", {0, 0.501961f, 0, 1}}, {"olive", {0.501961f, 0.501961f, 0, 1}},
    {"navy", {0, 0, 0.501961f, 1}}, {"teal", {0, 0.501961f, 0.501961f, 1}}, {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
};

// Converts with iconv; false when a character cannot be converted.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
    out.clear();
    // iconv takes a pointer to non-const characters, hence the copy.
    std::string input(in);
    char* inPtr = input.data();
    std::size_t inLeft = input.size();
    char buffer[1024];
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means that the 1024-byte buffer filled up. iconv has already moved inPtr and
        // inLeft past the converted part, so the loop carries on from there. Another error, such
        // as an invalid or cut-off sequence, ends the conversion, and `out` then holds only the
        // part before it.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    // A call without input makes iconv write out whatever it still holds back, such as the
    // sequence that returns a stateful encoding to its initial state.
    if (ok) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    }
    iconv_close(cd);
    return ok;
}

// 64 × 1048576 = 67108864 bytes. DeCompression accepts exactly this many and throws above it, so a
// small input cannot expand without limit.
constexpr std::size_t kMaxInflatedBytes = 64u << 20;
}  // namespace

int StringExtensions::CompareVersion(std::string_view a, std::string_view b) {
    // Equal texts return here before any piece is parsed, so even non-numeric ones compare as
    // equal.
    if (a == b) return 0;
    auto pa = SplitKeepEmpty(a, '.');
    auto pb = SplitKeepEmpty(b, '.');
    std::size_t n = std::max(pa.size(), pb.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= pa.size()) return 1;
        if (i >= pb.size()) return -1;
        int64_t x = ParseVersionPiece(pa[i]);
        int64_t y = ParseVersionPiece(pb[i]);
        // Pieces compare as numbers, not as text: "1.10" against "1.9" gives 10 − 9 = 1. The clamp
        // matters for extreme pieces: 2147483647 − (−2147483648) = 4294967295 becomes 2147483647.
        // Pieces after the first difference are not parsed.
        if (x != y)
            return static_cast<int>(std::clamp<int64_t>(x - y, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return 0;
}

bool StringExtensions::IsVersion(std::string_view str) {
    // Moves `i` past a run of digits and tells whether there was at least one.
    auto digits = [&](std::size_t& i) {
        std::size_t start = i;
        while (i < str.size() && str[i] >= '0' && str[i] <= '9') ++i;
        return i > start;
    };
    for (std::size_t start = 0; start < str.size(); ++start) {
        std::size_t i = start;
        if (!digits(i) || i >= str.size() || str[i] != '.') continue;
        ++i;
        if (!digits(i) || i >= str.size() || str[i] != '.') continue;
        ++i;
        if (digits(i)) return true;
    }
    return false;
}

int StringExtensions::ToInt(std::string_view str) {
    std::string_view s = str;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The sign is already gone, so a lone "-" is refused here as empty, and "+-5" because of its
    // second sign.
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw std::invalid_argument("\"" + std::string(str) + "\" is not a decimal integer");
    int64_t v = 0;
    for (char c : s) {
        v = v * 10 + (c - '0');
        // Checked after each digit, so `v` cannot overflow however long the text is. One more than
        // the int maximum passes for now, because "-2147483648" needs it; the check after the sign
        // is applied refuses 2147483648 without a minus.
        if (v > int64_t{std::numeric_limits<int>::max()} + 1)
            throw std::out_of_range("\"" + std::string(str) + "\" is outside the int range");
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int>::max()) throw std::out_of_range("\"" + std::string(str) + "\" is outside the int range");
    return static_cast<int>(v);
}

std::vector<int> StringExtensions::ToIntList(std::optional<std::string_view> str) {
    std::vector<int> list;
    if (!str) return list;
    // An empty text is not an absent one: it yields one empty piece, on which ToInt throws.
    for (auto piece : SplitKeepEmpty(*str, ',')) list.push_back(ToInt(piece));
    return list;
}

glm::vec4 StringExtensions::ToColor(std::string_view str) {
    const glm::vec4 magenta(1, 0, 1, 1);
    if (!str.empty() && str.front() == '#') {
        std::string_view hex = str.substr(1);
        std::vector<int> d;
        for (char c : hex) {
            int v = HexDigit(c);
            if (v < 0) return magenta;
            d.push_back(v);
        }
        // Two digits make one channel: "80" is 8 × 16 + 0 = 128, divided by 255.
        auto byte = [&](std::size_t i) { return static_cast<float>(d[i] * 16 + d[i + 1]) / 255.0f; };
        // One digit stands for itself doubled, as in HTML: "f" is 15 × 17 = 255 and "8" is 136,
        // the same as "88".
        auto nibble = [&](std::size_t i) { return static_cast<float>(d[i] * 17) / 255.0f; };
        switch (d.size()) {
            case 3: return {nibble(0), nibble(1), nibble(2), 1};
            case 4: return {nibble(0), nibble(1), nibble(2), nibble(3)};
            case 6: return {byte(0), byte(2), byte(4), 1};
            case 8: return {byte(0), byte(2), byte(4), byte(6)};
            default: return magenta;
        }
    }
    std::string lower(str);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& named : kNamedColors)
        if (lower == named.name) return named.color;
    return magenta;
}

int StringExtensions::ToLayer(const std::string& str) {
    return Resolver() ? Resolver()(str) : Engine::Layers::NameToLayer(str);
}

int StringExtensions::ToLayerMask(const std::string& str) {
    // The shift count keeps only its low five bits, since shifting a 32-bit value by 32 or more is
    // undefined: layer 33 would select bit 1. The shift is done unsigned so that layer 31 can use
    // the top bit.
    return static_cast<int>(uint32_t{1} << (static_cast<uint32_t>(ToLayer(str)) & 31u));
}

int StringExtensions::ToLayerMask(const std::vector<std::string>& strArray) {
    uint32_t mask = 0;
    for (const auto& s : strArray) mask |= static_cast<uint32_t>(ToLayerMask(s));
    return static_cast<int>(mask);
}

void StringExtensions::SetLayerResolver(LayerResolver resolver) { Resolver() = std::move(resolver); }

bool StringExtensions::CheckPictograph(std::string_view text) {
    // Windows-31J, the Shift_JIS the phones use (0x5C is the backslash, as in ASCII). The browser's C
    // library knows only plain Shift_JIS: there Microsoft's extra characters (circled numbers and the
    // like) count as pictographs too.
    static const char* const kSjis = [] {
        // Opened only to learn whether this iconv knows CP932. The lambda runs once, and its
        // answer serves all later calls.
        iconv_t cd = iconv_open("CP932", "UTF-8");
        if (cd == reinterpret_cast<iconv_t>(-1)) return "SHIFT_JIS";
        iconv_close(cd);
        return "CP932";
    }();
    std::string sjis, back;
    if (!Convert(kSjis, "UTF-8", text, sjis)) return true;
    if (!Convert("UTF-8", kSjis, sjis, back)) return true;
    // Catches converters that replace a character they cannot represent instead of failing: the
    // text then comes back changed.
    return back != text;
}

std::string StringExtensions::Compression(std::string_view str) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("Compression: deflate set-up failed");
    // deflateBound gives the largest size the output can reach, so a single deflate call with
    // Z_FINISH can complete the stream.
    std::string out(deflateBound(&z, static_cast<uLong>(str.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(str.data()));
    z.avail_in = static_cast<uInt>(str.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    // total_out must be read before deflateEnd, and `rc` is tested only after it so that the zlib
    // state is freed on failure too.
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("Compression: deflate failed");
    return Base64::Encode(out, 76);
}

std::string StringExtensions::DeCompression(std::string_view str) {
    std::string packed = Base64::Decode(str);
    z_stream z{};
    // The negative window size means raw deflate without a header and must match the one in
    // Compression.
    if (inflateInit2(&z, -15) != Z_OK) throw std::runtime_error("DeCompression: inflate set-up failed");
    z.next_in = reinterpret_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    char buffer[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw std::invalid_argument("DeCompression: the deflate stream is broken");
        }
        // avail_out is the unused part of the buffer, so the difference is what this round
        // produced.
        out.append(buffer, sizeof buffer - z.avail_out);
        if (out.size() > kMaxInflatedBytes) {
            inflateEnd(&z);
            throw std::length_error("DeCompression: the text is too large");
        }
        // Input used up with room left in the buffer means that the stream stopped before its end
        // marker. With a full buffer there may be more output pending, so the loop goes round
        // again.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            throw std::invalid_argument("DeCompression: the deflate stream is cut short");
        }
    }
    inflateEnd(&z);
    return out;
}

}  // namespace MyLib
