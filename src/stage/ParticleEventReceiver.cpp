/*
 * Runs one timer per activation: Awake settles its length, OnEnable starts it afresh, and
 * OnDisable cancels it, so an effect deactivated early raises nothing.
 */
#include "stage/ParticleEventReceiver.h"

#include "common/BehaviourTimers.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

namespace MyLib {

void ParticleEventReceiver::Awake() {
    // The configured interval acts as a minimum: 1 with lifetimes of 0.5 and 2 becomes 2.
    for (auto* ps : gameObject()->GetComponentsInChildren<Engine::ParticleSystem>(true))
        interval = std::max(interval, ps->startLifetime.GetMax());
}

void ParticleEventReceiver::OnEnable() {
    BehaviourTimers::SafeStopRoutine(this, timer);
    timer = BehaviourTimers::CallWaitForSeconds(this, interval, [this] { onEnd.Invoke(); });
}

void ParticleEventReceiver::OnDisable() { BehaviourTimers::SafeStopRoutine(this, timer); }

}  // namespace MyLib

using MyLib::ParticleEventReceiver;

REGISTER_COMPONENT(ParticleEventReceiver, "ParticleEventReceiver") {
    t.Field("onEnd", &ParticleEventReceiver::onEnd);
    t.Field("interval", &ParticleEventReceiver::interval);
}
