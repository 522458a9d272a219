// StageCode: a stage file as a share code, one line of URL-safe characters a player can paste or send
// as a link (…/#stage=CODE), and back.
//
// A code is the version letter "1" followed by base64url (no padding) of a zlib stream: the stage's JSON
// as the game itself writes it (keys sorted, no spaces), its most frequent field runs replaced by one
// control byte each (the writer never puts raw control bytes in JSON), deflated against a preset
// dictionary of the game's own pieces (StageCodeDictionary.inc). A stage of a few dozen pieces comes to
// a few hundred characters.
//
// Codes come from anyone: decoding never trusts one. The length, the characters, the version, the
// stream's checksums and the unpacked size are checked before anything is built, and the unpacked size
// is capped while inflating, so a small code cannot unpack into a large allocation. What it decodes to is
// then only text for the stage loader, which checks it as it checks any stage file.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Project::Game::StageCode {

// The longest code accepted, in characters (a shipped stage needs well under 1,000).
inline constexpr size_t kMaxCodeLength = 64 * 1024;
// The largest stage text a code may unpack to (the largest shipped stage is under 40 KB as the game
// writes it).
inline constexpr size_t kMaxStageBytes = 1024 * 1024;

// The code of a stage file's text; nullopt and `error` when the text is not a JSON object.
std::optional<std::string> Encode(std::string_view stageJson, std::string& error);

// The stage text a code holds, as the game writes JSON; nullopt and a plain `error` ("the share code
// ...") when it is not a code, is damaged, or holds no stage.
std::optional<std::string> Decode(std::string_view code, std::string& error);

// Whether `c` may appear in a code (A-Z, a-z, 0-9, '-' and '_').
bool IsCodeCharacter(char c);

}  // namespace Project::Game::StageCode
