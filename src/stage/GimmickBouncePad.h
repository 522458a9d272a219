// GimmickBouncePad: a spring pad that throws the car up. When a part of the car comes down on it, every
// moving body of the car is given `bounceSpeed` along the pad's up direction (a body already going
// faster that way keeps its speed; the speed across the pad is kept), so the whole car leaves the pad
// together. One throw per `cooldown` of game time, however many of the car's parts touch; the spring
// art on the pad and its children (BouncePadArt) kicks and the bounce sounds. Lies on the ground layer: the car can draw while standing on it.
#pragma once
#include "stage/StageGimmick.h"

namespace Project::Game {

class GimmickBouncePad : public StageGimmick {
public:
    // --- configured ---
    float bounceSpeed = 12;  // world units per second along the pad's up direction; above 0, at most 40
    float cooldown = 0.3f;   // seconds of game time before the pad throws again; 0 to 5

    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void Respawn() override;

    // Throws so far (tests, the look).
    int BounceCount() const { return bounces; }

private:
    double lastBounce = -1.0e9;  // game time of the last throw
    int bounces = 0;
};

}  // namespace Project::Game
