#include "stage/ParticleEventReceiver.h"

#include "common/BehaviourTimers.h"

namespace MyLib {

void ParticleEventReceiver::Awake() {
    // TODO(render): raise `interval` to the longest particle start lifetime.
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
