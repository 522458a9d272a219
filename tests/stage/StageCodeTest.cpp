// Share codes: every shipped stage goes to a short URL-safe code and comes back as the same stage, and
// codes from anyone (damaged, cut short, from elsewhere, packed to blow up) are refused with a plain
// reason, never built.
// Labels: outside-input
#include "stage/StageCode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace StageCode = Project::Game::StageCode;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string CodeOf(const std::string& json) {
    std::string error;
    auto code = StageCode::Encode(json, error);
    EXPECT_TRUE(code) << error;
    return code.value_or("");
}

// The error of decoding `code`, empty when it decodes.
std::string DecodeError(const std::string& code) {
    std::string error;
    const auto text = StageCode::Decode(code, error);
    EXPECT_EQ(text.has_value(), error.empty()) << error;
    return error;
}

TEST(StageCodeTest, EveryShippedStageRoundTripsThroughAShortUrlSafeCode) {
    int stages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(STRETCHCAR_TEST_ASSETS) / "Stages")) {
        if (entry.path().extension() != ".json") continue;
        ++stages;
        const std::string file = ReadFile(entry.path());
        const std::string code = CodeOf(file);
        EXPECT_LE(code.size(), 2048u) << entry.path();
        for (char c : code) ASSERT_TRUE(StageCode::IsCodeCharacter(c)) << entry.path() << ": '" << c << "'";
        std::string error;
        const auto back = StageCode::Decode(code, error);
        ASSERT_TRUE(back) << entry.path() << ": " << error;
        EXPECT_EQ(nlohmann::json::parse(*back), nlohmann::json::parse(file)) << entry.path();
        // A code of the decoded stage is the same code: nothing drifts from one share to the next.
        EXPECT_EQ(CodeOf(*back), code) << entry.path();
    }
    EXPECT_GE(stages, 12);
}

TEST(StageCodeTest, KeepsEveryValueExactly) {
    // Numbers the game writes with all their digits, unicode, escapes and control characters in strings.
    const std::string json =
        R"({"name":"Odd \"one\"\n\u0001","components":[{"type":"StageManager","failHeight":-12.345678901234567}],)"
        R"("children":[{"name":"Ünïcode ⛰","position":[1e-7,243.3859649122807,-0.0]}],"n":[9007199254740993,-1,true,null]})";
    std::string error;
    const auto back = StageCode::Decode(CodeOf(json), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(nlohmann::json::parse(*back), nlohmann::json::parse(json));
}

TEST(StageCodeTest, EncodeRefusesWhatIsNoStage) {
    for (const char* text : {"", "not json", "[1,2]", "12", "{\"a\":"}) {
        std::string error;
        EXPECT_FALSE(StageCode::Encode(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// A zlib stream of `bytes` packed without the codes' dictionary, as a code of version 1.
std::string PackedWithoutDictionary(const std::string& bytes) {
    std::vector<unsigned char> out(compressBound(static_cast<uLong>(bytes.size())) + 64);
    uLongf size = out.size();
    EXPECT_EQ(compress2(out.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9), Z_OK);
    out.resize(size);
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string code = "1";
    for (size_t i = 0; i < out.size(); i += 3) {
        const uint32_t v = (uint32_t{out[i]} << 16) | (i + 1 < out.size() ? uint32_t{out[i + 1]} << 8 : 0) |
                           (i + 2 < out.size() ? uint32_t{out[i + 2]} : 0);
        code += alphabet[(v >> 18) & 63];
        code += alphabet[(v >> 12) & 63];
        if (i + 1 < out.size()) code += alphabet[(v >> 6) & 63];
        if (i + 2 < out.size()) code += alphabet[v & 63];
    }
    return code;
}

TEST(StageCodeTest, HostileCodesAreRefusedWithAPlainReason) {
    const std::string good = CodeOf(ReadFile(std::filesystem::path(STRETCHCAR_TEST_ASSETS) / "Stages" / "Stage03.json"));
    std::string damaged = good;
    damaged[good.size() / 2] = damaged[good.size() / 2] == 'A' ? 'B' : 'A';
    // A stage of 2 MB of spaces in one string packs into a few KB: it must not unpack.
    std::string spaces = R"({"name":")";
    spaces.append(2 * 1024 * 1024, ' ');
    spaces += R"("})";
    const std::string bomb = CodeOf(spaces);
    ASSERT_LT(bomb.size(), 8192u);
    // `code` with its first character (the version) made `version`.
    auto withVersion = [](std::string code, char version) {
        code[0] = version;
        return code;
    };
    const struct {
        const char* what;
        std::string code;
        const char* says;
    } cases[] = {
        {"empty", "", "empty"},
        {"only spaces", "  \n", "empty"},
        {"a character no code has", good.substr(0, 40) + "+" + good.substr(41), "character"},
        {"a link's padding", good + "=", "character"},
        {"another version", withVersion(good, '2'), "version"},
        {"the version only", "1", "cut short"},
        {"cut short", good.substr(0, good.size() - 20), "cut short"},
        {"one stray character", good.substr(0, 1 + 4 * 10 + 1), "cut short"},
        {"damaged", damaged, "damaged"},
        {"with bytes after the stream", good + "AAAA", "damaged"},
        {"too long", withVersion(std::string(StageCode::kMaxCodeLength + 1, 'A'), '1'), "too long"},
        {"a zip bomb", bomb, "more than"},
    };
    for (const auto& c : cases) {
        const std::string error = DecodeError(c.code);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.rfind("the share code", 0), 0u) << c.what << ": " << error;
    }
    // Spaces and line breaks around a pasted code are forgiven.
    EXPECT_EQ(DecodeError("  " + good + "\n"), "");
    // A stream packed without the dictionary is still a stream zlib reads: it is no harm, only longer.
    EXPECT_EQ(DecodeError(PackedWithoutDictionary(R"({"name":"x"})")), "");
}

TEST(StageCodeTest, DeepNestingIsRefusedBeforeItIsParsed) {
    std::string deep = R"({"a":)";  // {"a":[[[...]]]} five thousand deep
    deep.append(5000, '[');
    deep.append(5000, ']');
    deep += '}';
    // Neither packed from a file (writing it out again would overflow the stack)...
    std::string error;
    EXPECT_FALSE(StageCode::Encode(deep, error));
    EXPECT_NE(error.find("nests deeper"), std::string::npos) << error;
    // ...nor unpacked from a code made elsewhere.
    EXPECT_NE(DecodeError(PackedWithoutDictionary(deep)).find("nests deeper"), std::string::npos);
}

}  // namespace
