/*
 * Sets the engine's time scale at once and lets a real-time timer ease the physics step to its
 * target. Awake records the scale and step it finds, which ChangeTimeScale and Reset then build
 * on, so it must run before them.
 */
#include "common/TimeManager.h"

#include "common/BehaviourTimers.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"

namespace Project::Common {

using Engine::Time;
using MyLib::BehaviourTimers;

void TimeManager::Awake() {
    defaultTimeScale = Time::timeScale();
    defaultFixedDeltaTime = Time::fixedDeltaTime();
}

void TimeManager::ChangeTimeScale(float timeScale) {
    Time::setTimeScale(timeScale);
    // Two easings running together would overwrite each other's step, so the earlier one ends
    // first.
    BehaviourTimers::SafeStopRoutine(this, smoothChangeTimer);
    const float end = defaultFixedDeltaTime * timeScale;
    const float current = Time::fixedDeltaTime();
    const float begin = current + (end - current) * Engine::Mathf::Clamp01(beginRate);
    smoothChangeTimer = BehaviourTimers::CallLerpRealtime(this, smoothTime > 0 ? smoothTime : 0, [begin, end](float f) {
        // At f = 0.5 this gives 1 - 0.125 = 0.875.
        const float e = (f - 1) * (f - 1) * (f - 1) + 1;  // ease-out cubic
        Time::setFixedDeltaTime(begin + (end - begin) * Engine::Mathf::Clamp01(e));
    });
}

void TimeManager::Reset() { ChangeTimeScale(defaultTimeScale); }

void TimeManager::Stop() { Time::setTimeScale(0); }

}  // namespace Project::Common

using Project::Common::TimeManager;
REGISTER_COMPONENT(TimeManager, "TimeManager") {
    t.Field("smoothTime", &TimeManager::smoothTime);
    t.Field("beginRate", &TimeManager::beginRate);
}
