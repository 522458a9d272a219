// GimmickMovingPlatform: a deck that travels to and fro between where it stands and `travel` away,
// easing in and out, resting `waitTime` at each end. It moves its kinematic body once per physics step
// by the step's game time, so it keeps its pace at any frame rate and slows with slow motion; the body
// carries the car by friction. Its place is a function of its clock: a platform that was inactive (far
// away, asleep) takes up where it would have been by then. The car coming down on it clanks. Lies on the ground layer: the car can
// draw while riding it.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "stage/StageGimmick.h"

namespace Engine {
class Rigidbody2D;
}

namespace Project::Game {

class GimmickMovingPlatform : public StageGimmick {
public:
    // --- configured ---
    Engine::Vector2 travel{4, 0};  // world units from the start to the far end; each part within ±100
    float moveSpeed = 2;           // average world units per second of game time over a leg; above 0, at most 30
    float waitTime = 0.5f;         // seconds of game time resting at each end; 0 to 30
    float startTime = 0;           // seconds into its cycle at creation (sets platforms out of step); 0 to 600
    Engine::Ref<Engine::Rigidbody2D> body;  // the deck's kinematic body; its own object's when not set

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

    // Share of `travel` covered `t` seconds into the cycle (0 at the start, 1 at the far end) for legs
    // of `leg` seconds and rests of `wait` seconds.
    static float OffsetAt(float t, float leg, float wait);
    // Seconds of game time the platform has run.
    float Clock() const { return clock; }
    // World position of the deck at the start of its cycle.
    Engine::Vector2 Origin() const { return origin; }

private:
    Engine::Vector2 origin{0, 0};
    float clock = 0;
    double stoppedAt = -1;  // Time::fixedTime() when the platform last went inactive (asleep); -1 while running
    double lastClank = -1.0e9;
};

}  // namespace Project::Game
