#include "stage/Belt.h"

#include "common/BehaviourTimers.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"

namespace Project::Game {

void Belt::BeginMove(const Engine::Vector3& target, float seconds, MyLib::Action callback) {
    Engine::Rigidbody2D* rb = body.get();
    from = rb ? rb->position() : Engine::Vector2(transform().position());
    to = Engine::Vector2(target.x, target.y);
    duration = seconds;
    progress = 0;
    MyLib::BehaviourTimers::SafeStopRoutine(this, moveTimer);
    moveTimer = MyLib::BehaviourTimers::CallLerp(
        this, seconds,
        [this](float t) {
            progress = t;
            MoveTo(t);
        },
        std::move(callback));
}

void Belt::MoveTo(float t) {
    if (body) body->MovePosition(from + (to - from) * Engine::Mathf::Clamp01(t));
}

void Belt::FixedUpdate() {
    // A step in a later 60 fps frame of a long frame: the place that frame's per-frame work would have
    // set. (At 60 fps every step is in the first frame and the place set last frame stands.)
    const int frame = Engine::Time::fixedStepReferenceFrame();
    if (!moveTimer.IsRunning() || frame <= 0 || !(duration > 0)) return;
    MoveTo(progress + static_cast<float>(frame) * Engine::Time::referenceFrameDeltaTime() / duration);
}

}  // namespace Project::Game

using Project::Game::Belt;

REGISTER_COMPONENT(Belt, "Belt") { t.Field("body", &Belt::body); }
