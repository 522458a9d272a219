#include "feedback/FeedbackSettings.h"

#include "engine/app/Log.h"
#include "persistence/TavikStorageManager.h"

#include <cmath>

namespace MyLib {
namespace {
using Tavik::TavikStorageFilename;
using Tavik::TavikStorageManager;

// Settings live as tagged values in the settings file; unreadable ones give the default and a write
// that fails is swallowed (the game goes on with the value in memory).
template <class T>
T Load(const std::string& tag, T defaultValue) {
    try {
        return TavikStorageManager::LoadOrDefault<T>(TavikStorageFilename::Settings_Data, tag, defaultValue);
    } catch (const std::exception& e) {
        Engine::Log::Warning("settings: \"" + tag + "\" unreadable, using the default (" + e.what() + ")");
        return defaultValue;
    }
}

template <class T>
void Save(const std::string& tag, const T& value) {
    try {
        TavikStorageManager::Save<T>(TavikStorageFilename::Settings_Data, tag, value);
    } catch (const std::exception& e) {
        Engine::Log::Warning("settings: \"" + tag + "\" not saved (" + e.what() + ")");
    }
}
}  // namespace

bool FeedbackSettings::LoadBool(const std::string& tag, bool defaultValue) { return Load<bool>(tag, defaultValue); }

float FeedbackSettings::LoadFloat(const std::string& tag, float defaultValue) {
    const float v = Load<float>(tag, defaultValue);
    return std::isfinite(v) ? v : defaultValue;
}

void FeedbackSettings::SaveBool(const std::string& tag, bool value) { Save<bool>(tag, value); }

void FeedbackSettings::SaveFloat(const std::string& tag, float value) { Save<float>(tag, value); }

}  // namespace MyLib
