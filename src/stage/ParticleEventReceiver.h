// ParticleEventReceiver: the end notifier of a pooled particle effect. Every time the effect is
// activated it waits as long as the longest particle can live and then raises `onEnd` (the effect
// manager listens and returns the effect to its pool).
#pragma once
#include "common/TimerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace MyLib {

class ParticleEventReceiver : public Engine::Component {
public:
    // Configured listeners plus those added at run time.
    Engine::PersistentEvent onEnd;
    // Seconds of game time from activation to `onEnd`; raised when created to the longest start
    // lifetime among the particle systems of this object and its descendants.
    float interval = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    TimerHandle timer;
};

}  // namespace MyLib
