/*
 * Polls layer 0 each update and deactivates the object before raising the event, so a listener
 * that activates it again is not undone.
 */
#include "stage/AnimationEndReceiver.h"

namespace MyLib {

void AnimationEndReceiver::Update() {
    if (!lookedUp) {
        animator = gameObject()->GetComponent<Engine::Animator>();
        lookedUp = true;
    }
    if (!animator || animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 1) return;
    gameObject()->SetActive(false);
    OnEnd.Invoke();
}

}  // namespace MyLib

using MyLib::AnimationEndReceiver;

REGISTER_COMPONENT(AnimationEndReceiver, "AnimationEndReceiver") {}
