// GimmickWind: a gust that blows through an area (a trigger collider on its object). Every moving body
// of the car inside it is pushed along `angle` with an acceleration of `force` (the same for a heavy
// car and a light one), as a force applied at each physics step, so the push is the same per second
// of game time at any frame rate and eases off with slow motion. A rising wind lifts a hop further; a
// head wind stops a car that drives on. The car driving in sounds a gust.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "stage/StageGimmick.h"

#include <map>

namespace Engine {
class Rigidbody2D;
}

namespace Project::Game {

class GimmickWind : public StageGimmick {
public:
    // --- configured ---
    float force = 12;  // world units per second squared; 0 to 80
    float angle = 90;  // degrees, the way the wind blows (0 along +x, 90 straight up); -360 to 360

    void FixedUpdate() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;
    void OnDisable() override;

    // Unit direction of the push.
    Engine::Vector2 Direction() const;
    // Car bodies inside now (tests).
    size_t BodiesInside() const { return inside.size(); }

private:
    // Each car body inside, with how many of its colliders are.
    std::map<Engine::Rigidbody2D*, std::pair<Engine::Ref<Engine::Rigidbody2D>, int>> inside;
    double lastGust = -1.0e9;
};

}  // namespace Project::Game
