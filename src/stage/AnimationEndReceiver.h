// AnimationEndReceiver: the end notifier of a pooled animated effect. Once the current state of its
// animation state machine has played to the end, it deactivates its object and raises `OnEnd`.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace MyLib {

class AnimationEndReceiver : public Engine::Component {
public:
    Engine::PersistentEvent OnEnd;

    void Update() override;

private:
    Engine::Ref<Engine::Animator> animator;  // on this object, looked up on first use
    bool lookedUp = false;
};

}  // namespace MyLib
