// CircularSaw: a saw assembly of turning discs (hinge joints with motors; neighbours turn in opposite
// directions, at a steady speed, so a saw that was inactive (far away, asleep) takes up turned as far
// as it would have been) whose blades (objects named "...Cutter...") catch the car and drag it into a destroyer
// (a trigger named "...DestroyerTrigger..."). Idle (blades on), Caught after PreHit (blades off so the
// dragged car is not caught again), Shredding after HitDestroyer (effect shown), Idle again on Reset.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"

#include <vector>

namespace Project::Game {

class CircularSaw : public Engine::Component {
public:
    // --- configured ---
    float motorSpeed = 360;  // degrees per second given to the hinge motors (odd joints get the opposite)
    std::vector<Engine::Ref<Engine::HingeJoint2D>> joints;
    std::vector<Engine::Ref<Engine::Collider2D>> colliders;  // the parts that can catch the car
    Engine::Ref<Engine::GameObject> effect;                  // the shredding effect; hidden until shredding

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // A blade caught the car: the blades stop catching, and the shredder sounds.
    void PreHit();
    // The caught car reached the destroyer: the shredding effect shows.
    void HitDestroyer();
    // The car was reset for a respawn: effect hidden, blades on again.
    void Reset();

    bool IsCaught() const { return caught; }

private:
    void SetCollidersEnabled(bool on);
    bool caught = false;
    double stoppedAt = -1;     // game time when the saw last went inactive (asleep); -1 while turning
    std::vector<float> spins;  // degrees per second each disc turned at then
};

}  // namespace Project::Game
