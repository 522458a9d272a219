// GimmickBouncePad: a spring pad that throws the car. When a part of the car touches it, every moving
// body of the car is set to `bounceSpeed` along the throw direction (the pad's up, leant by
// `throwAngle`: a level pad can throw forward without a raised lip to trip on), with no spin, so the
// whole car leaves the pad together on the same flight whatever speed it came with. One throw per
// `cooldown` of game time, however many of the car's parts touch; the spring art on the pad and its
// children (BouncePadArt) kicks and the bounce sounds. Lies on the ground layer: the car can draw while
// standing on it.
#pragma once
#include "stage/StageGimmick.h"

namespace Project::Game {

class GimmickBouncePad : public StageGimmick {
public:
    // --- configured ---
    float bounceSpeed = 12;  // world units per second along the pad's up direction; above 0, at most 40
    float cooldown = 0.3f;   // seconds of game time before the pad throws again; 0 to 5
    float throwAngle = 0;    // degrees the throw leans from the pad's up (negative: clockwise, towards +x); -80 to 80

    // Unit direction of the throw in the world.
    Engine::Vector2 ThrowDirection() const;

    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void Respawn() override;

    // Throws so far (tests, the look).
    int BounceCount() const { return bounces; }

private:
    double lastBounce = -1.0e9;  // game time of the last throw
    int bounces = 0;
};

}  // namespace Project::Game
