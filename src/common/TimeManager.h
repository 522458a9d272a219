// TimeManager: owner of the global time scale. Changing it takes effect at once, while the physics
// step length is eased (ease-out cubic over `smoothTime` seconds of real time) towards the default step
// × the new scale, so the game keeps the same number of physics steps per second of game time.
#pragma once
#include "common/TimerHandle.h"
#include "common/SingletonBehaviour.h"

namespace Project::Common {

class TimeManager : public MyLib::SingletonBehaviour<TimeManager> {
public:
    static constexpr const char* kFullTypeName = "Project.Common.TimeManager";

    void ChangeTimeScale(float timeScale);
    void Reset();
    // Time scale 0 at once; the physics step and a running smoothing are left alone.
    void Stop();

    float DefaultTimeScale() const { return defaultTimeScale; }
    float DefaultFixedDeltaTime() const { return defaultFixedDeltaTime; }

    void Awake() override;

    float defaultTimeScale = 1;
    float defaultFixedDeltaTime = 0.02f;
    MyLib::TimerHandle smoothChangeTimer;
    float smoothTime = 1;  // seconds of real time, at least 0
    float beginRate = 0;   // 0..1: share of the step change applied at once
};

}  // namespace Project::Common
