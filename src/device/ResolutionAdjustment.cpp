#include "device/ResolutionAdjustment.h"

#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/app/DeviceProfile.h"
#include "engine/core/Registry.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "persistence/LocalCacheManager.h"
#include "persistence/TavikStorageManager.h"

#include <algorithm>
#include <cmath>

namespace MyLib {

using Engine::Screen;
using Tavik::LocalCacheManager;
using Tavik::TavikStorageFilename;
using Tavik::TavikStorageManager;

namespace {
constexpr float kSlowFrameRate = 50.0f;  // frames per second
constexpr float kStepRate = 0.8f;
}  // namespace

std::string ResolutionAdjustment::RateTag() {
    const Engine::DeviceProfile* device = Screen::simulatedDevice();
    return device ? std::string(SavedRateTag) + "@" + device->name : std::string(SavedRateTag);
}

float ResolutionAdjustment::SavedRate() {
    const float rate = TavikStorageManager::LoadOrDefault<float>(TavikStorageFilename::Settings_Data, RateTag(), 1.0f);
    // A hand-edited or damaged value must not shrink the screen to nothing or grow it.
    if (!std::isfinite(rate) || rate <= 0.0f || rate > 1.0f) return 1.0f;
    return rate;
}

void ResolutionAdjustment::ChangeResolution(float rate) {
    const int halfW = LocalCacheManager::Load<int>(DefaultScreenHalfWidthTag, 0);
    const int halfH = LocalCacheManager::Load<int>(DefaultScreenHalfHeightTag, 0);
    const int w = std::max(static_cast<int>(static_cast<float>(Screen::width()) * rate), halfW);
    const int h = std::max(static_cast<int>(static_cast<float>(Screen::height()) * rate), halfH);
    Screen::SetResolution(w, h, false);
    Engine::EventLog::Emit("resolution", {{"rate", rate}, {"width", w}, {"height", h}});
}

bool ResolutionAdjustment::IsTooSlow(std::vector<float> frameTimes) {
    if (frameTimes.empty()) return false;
    std::sort(frameTimes.begin(), frameTimes.end());
    const float median = frameTimes[frameTimes.size() / 2];
    return median > 0 && 1.0f / median < kSlowFrameRate;
}

bool ResolutionAdjustment::KeepsFullResolution() {
    return TavikStorageManager::LoadOrDefault<bool>(TavikStorageFilename::Settings_Data, FullResolutionTag, false);
}

void ResolutionAdjustment::SetKeepFullResolution(bool keep) {
    try {
        TavikStorageManager::Save<bool>(TavikStorageFilename::Settings_Data, FullResolutionTag, keep);
        if (keep) TavikStorageManager::Save<float>(TavikStorageFilename::Settings_Data, RateTag(), 1.0f);
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("ResolutionAdjustment: cannot store the resolution choice: ") + e.what());
    }
    if (!keep) return;
    const int w = Screen::nativeWidth(), h = Screen::nativeHeight();
    if (w == Screen::width() && h == Screen::height()) return;
    Screen::SetResolution(w, h, false);
    Engine::EventLog::Emit("resolution", {{"rate", 1.0f}, {"width", w}, {"height", h}});
}

void ResolutionAdjustment::ApplySavedRate() {
    if (isLoadedRate || KeepsFullResolution() || !TavikStorageManager::Exists(TavikStorageFilename::Settings_Data, RateTag())) return;
    ChangeResolution(SavedRate());
    isLoadedRate = true;
}

void ResolutionAdjustment::Start() {
    // The first component of the process fixes the floor from the full native size.
    if (!LocalCacheManager::Exists(DefaultScreenHalfHeightTag)) {
        LocalCacheManager::Save<int>(DefaultScreenHalfHeightTag, Screen::height() / 2);
        LocalCacheManager::Save<int>(DefaultScreenHalfWidthTag, Screen::width() / 2);
    }
    if (isLoadOnly) return;
    ApplySavedRate();
    if (LocalCacheManager::Load<int>(DefaultScreenHalfHeightTag, 0) < Screen::height()) {
        waited = 0;
        frameTimes.clear();
        measurement = Engine::Scheduler::Start(this, [this] { return Measure(); });
    }
}

Engine::Wait ResolutionAdjustment::Measure() {
    if (Screen::splashScreenShowing()) return Engine::Wait::NextFrame();
    if (waited < offsetTime) {
        waited += Engine::Time::unscaledDeltaTime();
        return Engine::Wait::NextFrame();
    }
    if (static_cast<int>(frameTimes.size()) < measurementFrameCount) {
        frameTimes.push_back(Engine::Time::unscaledDeltaTime());
        if (static_cast<int>(frameTimes.size()) < measurementFrameCount) return Engine::Wait::NextFrame();
    }
    if (IsTooSlow(frameTimes)) downResolution = true;
    return Engine::Wait::Done();
}

void ResolutionAdjustment::OnDestroy() {
    if (isLoadOnly) {
        ApplySavedRate();
        return;
    }
    if (!downResolution || KeepsFullResolution()) return;
    ChangeResolution(kStepRate);
    try {
        TavikStorageManager::Save<float>(TavikStorageFilename::Settings_Data, RateTag(), SavedRate() * kStepRate);
    } catch (const std::exception& e) {
        // Going away is no moment to stop the game: the next run measures again.
        Engine::Log::Warning(std::string("ResolutionAdjustment: cannot store the resolution rate: ") + e.what());
    }
}

}  // namespace MyLib

using MyLib::ResolutionAdjustment;

REGISTER_COMPONENT(ResolutionAdjustment, "ResolutionAdjustment") {
    t.Field("isLoadOnly", &ResolutionAdjustment::isLoadOnly);
    t.Field("offsetTime", &ResolutionAdjustment::offsetTime);
    t.Field("measurementFrameCount", &ResolutionAdjustment::measurementFrameCount);
}
