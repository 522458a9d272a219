/*
 * Turns a stage's JSON into a short text code and back. Encode parses and rewrites the JSON
 * without spaces, swaps common field runs for single bytes, deflates the result with a preset
 * dictionary and writes it as URL-style base64 behind a version character. Decode undoes these
 * steps in reverse order, checking length, characters, version, unpacked size and nesting before
 * it parses. Both directions share the token list and the dictionary, so a change to either alters
 * what existing codes unpack to.
 */
#include "stage/StageCode.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace Project::Game::StageCode {

namespace {

// Stands in front of the base64 text and is not packed itself, so Decode can refuse another format
// before unpacking. A different token list or dictionary needs a different character here.
constexpr char kVersion = '1';

// The preset dictionary of version 1 (see tools/stagegen/make_code_dictionary.py): frozen.
constexpr char kDictionary[] =
#include "stage/StageCodeDictionary.inc"
    ;

// Field runs of stage files replaced by the bytes 0x01, 0x02, ... in this order (version 1: frozen,
// and the same list as the dictionary tool's). No token is a part of another that comes before it.
constexpr std::array<std::string_view, 31> kTokens = {
    R"({"components":[{)",     R"("type":"ShapeRenderer"})", R"("sortingOrder":)",     R"("position":[)",
    R"("name":")",             R"("layer":"Gimmicks")",      R"("type":"BoxCollider2D"})", R"("isTrigger":true)",
    R"("color":"#)",           R"("shape":"Circle")",        R"("radius":)",           R"("children":[)",
    R"("size":[)",             R"("type":"GroundArt"})",     R"("shape":"RoundedBox")", R"("friction":)",
    R"("component":")",        R"("ref":")",                 R"("cornerRadius":)",     R"("layer":"Default")",
    R"("points":[[)",          R"(],[)",                     R"("edgeColor":"#)",      R"("topColor":"#)",
    R"("bottomColor":"#)",     R"("edgeWidth":)",            R"("seed":)",             R"("tufts":)",
    R"("template":")",         R"("shape":"Polygon")",       R"("type":")",
};

// At each position the first matching token in list order wins, so a longer token must stand
// before its own prefix: the run for ShapeRenderer is tried before the bare type run at the end.
// For example, `"radius":5` becomes byte 11 followed by `5`. The input must be dumped JSON, in
// which control characters are escaped, so bytes 1 to 31 can only mean tokens.
std::string Compact(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (size_t t = 0; t < kTokens.size(); ++t) {
            if (std::string_view(text).substr(i, kTokens[t].size()) == kTokens[t]) {
                out.push_back(static_cast<char>(t + 1));
                i += kTokens[t].size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out.push_back(text[i++]);
    }
    return out;
}

// The text back from its compact form; false when it would pass `limit` bytes.
bool Expand(const std::string& compact, size_t limit, std::string& out) {
    out.clear();
    for (char c : compact) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 1 && byte <= kTokens.size())
            out.append(kTokens[byte - 1]);
        else
            out.push_back(c);
        // Checked after each byte because one byte can grow into more than twenty characters, so a
        // small compact text may still pass the limit. The output overshoots by at most one token.
        if (out.size() > limit) return false;
    }
    return true;
}

// A character's index is its six-bit value; SextetOf must stay the exact inverse of this order.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// Three bytes become four characters, and no '=' padding is written: one left-over byte gives two
// characters, two give three. The single byte 0xff splits into 63 and 48, written "_w".
std::string Base64Url(const std::vector<unsigned char>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t a = bytes[i];
        const uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const uint32_t v = (a << 16) | (b << 8) | c;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        if (i + 1 < bytes.size()) out.push_back(kAlphabet[(v >> 6) & 63]);
        if (i + 2 < bytes.size()) out.push_back(kAlphabet[v & 63]);
    }
    return out;
}

// Characters already checked; false for a length no encoder writes (one left-over character).
bool FromBase64Url(std::string_view text, std::vector<unsigned char>& out) {
    if (text.size() % 4 == 1) return false;
    out.clear();
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        // Old bits shift out of the top harmlessly, as at most 12 are still pending. For "_w" the
        // accumulator reaches 4080 with 12 bits; dropping the low 4 gives 255, and those 4 filler
        // bits are never written.
        acc = (acc << 6) | static_cast<uint32_t>(SextetOf(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((acc >> bits) & 0xff));
        }
    }
    return true;
}

// How deep arrays and objects nest in JSON text (strings skipped), stopping once past `limit`.
int NestingDepth(const std::string& text, int limit) {
    // Counts brackets without parsing, so it uses no recursion however deep the text nests.
    // `{"a":[1]}` gives 2.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside a string are data and must not count; the escape flag keeps an escaped
        // quote from ending the string early.
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > deepest) deepest = depth;
            // Stops at the first level too deep, so the result is then limit + 1, which is all the
            // callers compare against.
            if (deepest > limit) break;
        } else if (c == '}' || c == ']') --depth;
    }
    return deepest;
}

// Deeper than a stage's objects may nest (the loader's limit) with their children and components.
constexpr int kMaxNesting = 1024;

const Bytef* DictionaryBytes() { return reinterpret_cast<const Bytef*>(kDictionary); }
// Leaves out the string's closing null. Packing and unpacking must use the same bytes, as zlib
// compares a checksum of the dictionary.
constexpr uInt kDictionarySize = sizeof kDictionary - 1;

}  // namespace

// The version character passes this test too, so Decode can check a whole code in one loop.
bool IsCodeCharacter(char c) { return SextetOf(c) >= 0; }

std::optional<std::string> Encode(std::string_view stageJson, std::string& error) {
    // A file nested thousands deep would overflow the stack as it is written out again.
    if (NestingDepth(std::string(stageJson), kMaxNesting) > kMaxNesting) {
        error = "the stage file nests deeper than " + std::to_string(kMaxNesting) + " levels";
        return std::nullopt;
    }
    // The false argument turns off exceptions: bad JSON comes back as a discarded value, tested
    // next.
    nlohmann::json stage = nlohmann::json::parse(stageJson, nullptr, false);
    if (stage.is_discarded()) {
        error = "the stage file is not JSON";
        return std::nullopt;
    }
    if (!stage.is_object()) {
        error = "the stage file does not hold a stage (an object)";
        return std::nullopt;
    }
    // Dumping without indentation removes the spaces and puts keys in the library's sorted order,
    // which lets the tokens match however the file was laid out. A decoded stage therefore has the
    // same content but not the original formatting.
    const std::string compact = Compact(stage.dump());
    z_stream z{};
    // Window bits of 15 select the zlib format, whose header records the dictionary's checksum.
    // The dictionary has to be set after the init and before the first deflate call.
    if (deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK ||
        deflateSetDictionary(&z, DictionaryBytes(), kDictionarySize) != Z_OK) {
        deflateEnd(&z);
        error = "cannot pack the stage (zlib)";
        return std::nullopt;
    }
    // deflateBound gives the worst-case size for this stream's settings, so a single deflate call
    // with Z_FINISH has room to complete.
    std::vector<unsigned char> packed(deflateBound(&z, static_cast<uLong>(compact.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compact.data()));
    z.avail_in = static_cast<uInt>(compact.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    const int status = deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END) {
        error = "cannot pack the stage (zlib)";
        return std::nullopt;
    }
    return std::string(1, kVersion) + Base64Url(packed);
}

std::optional<std::string> Decode(std::string_view code, std::string& error) {
    // Spaces and line breaks around a pasted code are not part of it.
    while (!code.empty() && (code.front() == ' ' || code.front() == '\n' || code.front() == '\r' || code.front() == '\t'))
        code.remove_prefix(1);
    while (!code.empty() && (code.back() == ' ' || code.back() == '\n' || code.back() == '\r' || code.back() == '\t'))
        code.remove_suffix(1);
    if (code.empty()) {
        error = "the share code is empty";
        return std::nullopt;
    }
    // Measured after trimming and before any unpacking, so an overlong text costs no further work.
    if (code.size() > kMaxCodeLength) {
        error = "the share code is too long (" + std::to_string(code.size()) + " characters; a stage's code has at most " +
                std::to_string(kMaxCodeLength) + ")";
        return std::nullopt;
    }
    // FromBase64Url relies on this check: SextetOf gives -1 for a foreign character, which would
    // fill the accumulator with ones. The reported position counts from 1 in the trimmed code.
    for (size_t i = 0; i < code.size(); ++i) {
        if (!IsCodeCharacter(code[i])) {
            error = "the share code has a character that no code has at position " + std::to_string(i + 1) +
                    " (codes are letters, digits, '-' and '_')";
            return std::nullopt;
        }
    }
    if (code.front() != kVersion) {
        error = "the share code is not one this version of the game reads (it begins with '" + std::string(1, code.front()) +
                "'; codes begin with '1')";
        return std::nullopt;
    }
    std::vector<unsigned char> packed;
    // A code of just the version character has nothing to unpack and is reported as cut short.
    if (code.size() < 2 || !FromBase64Url(code.substr(1), packed)) {
        error = "the share code is cut short";
        return std::nullopt;
    }

    z_stream z{};
    if (inflateInit2(&z, 15) != Z_OK) {
        error = "cannot unpack the share code (zlib)";
        return std::nullopt;
    }
    z.next_in = packed.data();
    z.avail_in = static_cast<uInt>(packed.size());
    std::string compact;
    // Unpacking by 16 KB pieces lets the size be checked as it grows, so the text passes the limit
    // by less than one piece before the loop stops.
    std::array<unsigned char, 16 * 1024> chunk{};
    int status = Z_OK;
    bool tooLarge = false;
    while (status != Z_STREAM_END) {
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_NEED_DICT) {
            // The stream names its dictionary by checksum: anything else than ours is refused by zlib.
            status = inflateSetDictionary(&z, DictionaryBytes(), kDictionarySize);
            if (status != Z_OK) break;
            // No output exists yet at this point; the next turn calls inflate again with the
            // dictionary in place.
            continue;
        }
        // Also leaves on Z_BUF_ERROR, which inflate returns when the input ran out just as the
        // previous piece was filled.
        if (status != Z_OK && status != Z_STREAM_END) break;
        compact.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - z.avail_out);
        if (compact.size() > kMaxStageBytes) {
            tooLarge = true;
            break;
        }
        // No progress with input left over is a stream that never ends (cut short).
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            status = Z_BUF_ERROR;
            break;
        }
    }
    // Bytes after the end of the stream count as damage. Both values are read before the stream is
    // closed.
    const bool trailing = status == Z_STREAM_END && z.avail_in != 0;
    inflateEnd(&z);
    // Tested first because the status is still Z_OK or Z_STREAM_END here, and the former would
    // otherwise be reported as damage.
    if (tooLarge) {
        error = "the share code unpacks to more than " + std::to_string(kMaxStageBytes / 1024) + " KB, more than any stage holds";
        return std::nullopt;
    }
    if (status == Z_BUF_ERROR) {
        error = "the share code is cut short";
        return std::nullopt;
    }
    if (status != Z_STREAM_END || trailing) {
        error = "the share code is damaged (it does not unpack)";
        return std::nullopt;
    }
    std::string text;
    // The size limit applies a second time, since the check in the loop saw only the text with
    // tokens still in it.
    if (!Expand(compact, kMaxStageBytes, text)) {
        error = "the share code unpacks to more than " + std::to_string(kMaxStageBytes / 1024) + " KB, more than any stage holds";
        return std::nullopt;
    }
    // Done before the parse, so text nested too deep is never built into a JSON tree.
    if (NestingDepth(text, kMaxNesting) > kMaxNesting) {
        error = "the share code's stage nests deeper than " + std::to_string(kMaxNesting) + " levels";
        return std::nullopt;
    }
    // The parsed value serves only as a check; the caller receives the expanded text itself.
    const nlohmann::json stage = nlohmann::json::parse(text, nullptr, false);
    if (stage.is_discarded() || !stage.is_object()) {
        error = "the share code does not hold a stage";
        return std::nullopt;
    }
    return text;
}

}  // namespace Project::Game::StageCode
