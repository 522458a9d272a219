#include "feedback/FeedbackSettings.h"

#include "engine/app/Application.h"

#include <charconv>
#include <cmath>

namespace MyLib {
namespace {
// Until the settings file is shared with the rest of the game, the values live in the preferences store.
std::string Key(const std::string& tag) { return "Settings_Data/" + tag; }
}  // namespace

bool FeedbackSettings::LoadBool(const std::string& tag, bool defaultValue) {
    std::optional<std::string> text = Engine::Application::PlayerPrefs().GetString(Key(tag));
    if (!text) return defaultValue;
    if (*text == "true") return true;
    if (*text == "false") return false;
    return defaultValue;
}

float FeedbackSettings::LoadFloat(const std::string& tag, float defaultValue) {
    std::optional<std::string> text = Engine::Application::PlayerPrefs().GetString(Key(tag));
    if (!text) return defaultValue;
    float value = 0.0f;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(value)) return defaultValue;
    return value;
}

void FeedbackSettings::SaveBool(const std::string& tag, bool value) {
    Engine::Application::PlayerPrefs().SetString(Key(tag), value ? "true" : "false");
}

void FeedbackSettings::SaveFloat(const std::string& tag, float value) {
    Engine::Application::PlayerPrefs().SetString(Key(tag), std::to_string(value));
}

}  // namespace MyLib
