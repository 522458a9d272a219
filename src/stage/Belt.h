// Belt: one piece of a belt conveyor. It is moved only through its body's move-to-position, so that
// whatever rests on it is carried along by the physics.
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

    // Configured: the piece's body (kinematic in the shipped belts).
    Engine::Ref<Engine::Rigidbody2D> body;

private:
    MyLib::TimerHandle moveTimer;
};

}  // namespace Project::Game
