// Share codes from anyone → stage text: the code checks, the capped inflate, the token expansion and
// the nesting check. What decodes must encode to a code that decodes to the same stage.
#include "stage/StageCode.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string code(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto text = Project::Game::StageCode::Decode(code, error);
    if (!text) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (text->size() > Project::Game::StageCode::kMaxStageBytes) std::abort();
    const auto again = Project::Game::StageCode::Encode(*text, error);
    if (!again) std::abort();
    const auto back = Project::Game::StageCode::Decode(*again, error);
    if (!back || nlohmann::json::parse(*back) != nlohmann::json::parse(*text)) std::abort();
    return 0;
}
