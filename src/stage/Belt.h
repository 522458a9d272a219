// Belt: one piece of a belt conveyor. It is moved only through its body's move-to-position, so that
// whatever rests on it is carried along by the physics. Its place is set once a frame; in a frame
// longer than 1/60 s its physics steps move it on as a 60 fps game's frames would have, so a car on
// the belt is carried the same at any frame rate.
#pragma once
#include "common/ActionExtensions.h"
#include "common/TimerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"

namespace Project::Game {

class Belt : public Engine::Component {
public:
    // Moves the piece in a straight line to `target` (world units; x and y) over `duration` seconds of
    // game time, then calls `callback`.
    void BeginMove(const Engine::Vector3& target, float duration, MyLib::Action callback);
    void FixedUpdate() override;

    // Configured: the piece's body (kinematic in the shipped belts).
    Engine::Ref<Engine::Rigidbody2D> body;

private:
    void MoveTo(float progress);

    MyLib::TimerHandle moveTimer;
    Engine::Vector2 from{0, 0}, to{0, 0};  // world units
    float duration = 0;                    // seconds of game time
    float progress = 0;                    // 0..1 as of this frame's per-frame work
};

}  // namespace Project::Game
