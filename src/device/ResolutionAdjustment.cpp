/*
 * Times frames with a per-frame routine and turns a slow median into a smaller rendering size and
 * a stored rate. Start records the floor, applies the stored rate and starts Measure. Measure then
 * either lowers the size itself and goes round again, or just sets downResolution, which OnDestroy
 * acts on. The floor lives in LocalCacheManager and the rate in the settings file; the floor has
 * to be recorded before the size is changed, because a missing one reads as 0 and limits nothing.
 */
#include "device/ResolutionAdjustment.h"

#include "engine/app/EventLog.h"
#include "engine/app/Log.h"
#include "engine/app/DeviceProfile.h"
#include "engine/app/FrameRest.h"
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
constexpr float kFullFrameRate = 60.0f;
constexpr int kMostSteps = 4;
}  // namespace

bool ResolutionAdjustment::lowersWithinRun = ResolutionAdjustment::PlatformLowersWithinRun();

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

float ResolutionAdjustment::Median(std::vector<float> frameTimes) {
    if (frameTimes.empty()) return 0;
    std::sort(frameTimes.begin(), frameTimes.end());
    // For an even count this is the upper of the two middle values: of 90 sorted times, index 45.
    // A few long hitches in a run therefore do not decide the verdict.
    return frameTimes[frameTimes.size() / 2];
}

bool ResolutionAdjustment::IsTooSlow(std::vector<float> frameTimes) {
    const float median = Median(std::move(frameTimes));
    // A median of 0, as from an empty run, is not slow and is not divided by.
    return median > 0 && 1.0f / median < kSlowFrameRate;
}

int ResolutionAdjustment::StepsFor(float medianFrameTime) {
    // Written as a negated comparison so that NaN ends up here too, along with zero and negative
    // times.
    if (!(medianFrameTime > 0) || !std::isfinite(medianFrameTime)) return 1;
    // Pixels shrink with the square of the side: a side of sqrt(rate / full rate) gives the full rate.
    const float side = std::sqrt(std::min(1.0f, 1.0f / medianFrameTime / kFullFrameRate));
    // At 1/30 s a frame the side is sqrt(0.5) = 0.707, and log(0.707) / log(0.8) = 1.55 rounds up
    // to 2 steps. The small subtraction keeps a rounding error from turning an exact step count
    // into one more.
    const int steps = static_cast<int>(std::ceil(std::log(side) / std::log(kStepRate) - 1e-4f));
    return std::clamp(steps, 1, kMostSteps);
}

void ResolutionAdjustment::Lower(int steps) {
    const float factor = std::pow(kStepRate, static_cast<float>(steps));
    ChangeResolution(factor);
    try {
        // The stored rate is cumulative: 0.8 lowered by two more steps is stored as 0.8 * 0.64 =
        // 0.512. The floor limits the size, not this number.
        TavikStorageManager::Save<float>(TavikStorageFilename::Settings_Data, RateTag(), SavedRate() * factor);
    } catch (const std::exception& e) {
        // A full or refused store is no reason to stop the game: the next run measures again.
        Engine::Log::Warning(std::string("ResolutionAdjustment: cannot store the resolution rate: ") + e.what());
    }
}

bool ResolutionAdjustment::KeepsFullResolution() {
    return TavikStorageManager::LoadOrDefault<bool>(TavikStorageFilename::Settings_Data, FullResolutionTag, false);
}

void ResolutionAdjustment::SetKeepFullResolution(bool keep) {
    try {
        TavikStorageManager::Save<bool>(TavikStorageFilename::Settings_Data, FullResolutionTag, keep);
        // The rate goes back to 1 with the choice, so a later return to automatic does not bring
        // the old reduction back.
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
    // isLoadedRate is shared by the whole process because the rate multiplies the current size:
    // applying 0.8 a second time would leave 0.64.
    if (isLoadedRate || KeepsFullResolution() || !TavikStorageManager::Exists(TavikStorageFilename::Settings_Data, RateTag())) return;
    ChangeResolution(SavedRate());
    isLoadedRate = true;
}

void ResolutionAdjustment::Start() {
    // The first component of the process fixes the floor from the full native size.
    if (!LocalCacheManager::Exists(DefaultScreenHalfHeightTag)) {
        // Has to come before ApplySavedRate shrinks the screen. Later components find the entry
        // and leave it alone; otherwise the floor would be taken from an already reduced size and
        // sink.
        LocalCacheManager::Save<int>(DefaultScreenHalfHeightTag, Screen::height() / 2);
        LocalCacheManager::Save<int>(DefaultScreenHalfWidthTag, Screen::width() / 2);
    }
    if (isLoadOnly) return;
    ApplySavedRate();
    if (LocalCacheManager::Load<int>(DefaultScreenHalfHeightTag, 0) < Screen::height()) StartMeasuring();
}

void ResolutionAdjustment::StartMeasuring() {
    waited = 0;
    frameTimes.clear();
    measurement = Engine::Scheduler::Start(this, [this] { return Measure(); });
}

Engine::Wait ResolutionAdjustment::Measure() {
    // Splash screen frames count neither toward the wait nor toward the run of frame times.
    if (Screen::splashScreenShowing()) return Engine::Wait::NextFrame();
    if (waited < offsetTime) {
        waited += Engine::Time::unscaledDeltaTime();
        return Engine::Wait::NextFrame();
    }
    // A frame after the window's loop rested (a still screen) lasted as long as the rest.
    if (Engine::FrameRest::FollowsRest()) return Engine::Wait::NextFrame();
    if (static_cast<int>(frameTimes.size()) < measurementFrameCount) {
        frameTimes.push_back(Engine::Time::unscaledDeltaTime());
        // The frame that completes the run falls through and is judged at once.
        if (static_cast<int>(frameTimes.size()) < measurementFrameCount) return Engine::Wait::NextFrame();
    }
    const bool slow = IsTooSlow(frameTimes);
    // With lowering left to the end, the verdict is kept for OnDestroy and the routine finishes
    // after a single run.
    if (!lowersWithinRun) {
        if (slow) downResolution = true;
        return Engine::Wait::Done();
    }
    // At the floor nothing is left to lower (nor to store, now or when the game ends).
    if (Screen::width() <= LocalCacheManager::Load<int>(DefaultScreenHalfWidthTag, 0) &&
        Screen::height() <= LocalCacheManager::Load<int>(DefaultScreenHalfHeightTag, 0))
        return Engine::Wait::Done();
    // The player's choice is read after each run, so a switch made in the settings takes effect
    // without restarting the routine.
    if (slow && !KeepsFullResolution()) Lower(StepsFor(Median(frameTimes)));
    // Measured again, afresh: the frames so far were drawn at the old size, or on a quieter screen.
    waited = 0;
    frameTimes.clear();
    return Engine::Wait::NextFrame();
}

void ResolutionAdjustment::OnDestroy() {
    // Start returns before applying the rate when isLoadOnly is set, so such a component applies
    // it here.
    if (isLoadOnly) {
        ApplySavedRate();
        return;
    }
    // The choice is read again because the player may have asked for full resolution after the
    // measurement set the flag.
    if (!downResolution || KeepsFullResolution()) return;
    Lower(1);
}

}  // namespace MyLib

using MyLib::ResolutionAdjustment;

REGISTER_COMPONENT(ResolutionAdjustment, "ResolutionAdjustment") {
    t.Field("isLoadOnly", &ResolutionAdjustment::isLoadOnly);
    t.Field("offsetTime", &ResolutionAdjustment::offsetTime);
    t.Field("measurementFrameCount", &ResolutionAdjustment::measurementFrameCount);
}
