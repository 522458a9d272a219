#include "stage/AnimationEndReceiver.h"

namespace MyLib {

void AnimationEndReceiver::Update() {
    // TODO(anim): when the normalised time of the current state on layer 0 reaches 1, deactivate this
    // object and raise OnEnd.
}

}  // namespace MyLib

using MyLib::AnimationEndReceiver;

REGISTER_COMPONENT(AnimationEndReceiver, "AnimationEndReceiver") {}
