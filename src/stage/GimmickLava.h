// GimmickLava: a lava pool (a trigger area) that destroys the car. The car reports its contacts (it
// calls HitDestroyer for every body that enters, HitReaction once per life); the lava shows its
// splash effect where the car went in and plays the fall sound.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Project::Game {

class GimmickLava : public Engine::Component {
public:
    // Configured: the splash particle effect's object; hidden until the car touches the lava.
    Engine::Ref<Engine::GameObject> effect;

    void Awake() override;
    // A car body entered at `position` (world units): the effect moves to its x and shows.
    void HitDestroyer(const Engine::Vector3& position);
    // The car's first lava contact of its life: the fall sound, with vibration.
    void HitReaction();
    // The car was reset for a respawn: the effect hides.
    void Reset();

    bool IsHit() const { return effect && effect->activeSelf(); }
};

}  // namespace Project::Game
