/*
 * Drives the body along a line fixed when the move begins: every step is computed from the two
 * captured ends, so rounding does not build up.
 */
#include "stage/Belt.h"

#include "common/BehaviourTimers.h"
#include "engine/core/Registry.h"

namespace Project::Game {

void Belt::BeginMove(const Engine::Vector3& target, float duration, MyLib::Action callback) {
    Engine::Rigidbody2D* rb = body.get();
    const Engine::Vector2 from = rb ? rb->position() : Engine::Vector2(transform().position());
    const Engine::Vector2 to(target.x, target.y);
    Engine::Ref<Engine::Rigidbody2D> bodyRef = body;
    // An earlier move must stop first, or two timers would drive the same body.
    MyLib::BehaviourTimers::SafeStopRoutine(this, moveTimer);
    moveTimer = MyLib::BehaviourTimers::CallLerp(
        this, duration,
        [bodyRef, from, to](float t) {
            // From x 2 to x 6, t = 0.25 gives x 3.
            if (bodyRef) bodyRef->MovePosition(from + (to - from) * Engine::Mathf::Clamp01(t));
        },
        std::move(callback));
}

}  // namespace Project::Game

using Project::Game::Belt;

REGISTER_COMPONENT(Belt, "Belt") { t.Field("body", &Belt::body); }
