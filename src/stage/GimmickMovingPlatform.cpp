/*
 * Keeps a kinematic body on a looped path by working out its position afresh from a running clock,
 * rather than adding up small moves, so errors of place do not build up. Awake records the origin
 * and sets the starting clock, FixedUpdate advances the clock, and OnDisable and OnEnable together
 * add the time spent inactive. These all place the body through OffsetAt.
 */
#include "stage/GimmickMovingPlatform.h"

#include "engine/app/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Time.h"
#include "stage/StageServices.h"

#include <cmath>

namespace Project::Game {

// With leg 2 and wait 0.5 the cycle lasts 5 seconds: t = 6 wraps to 1, half way out, giving 0.5; t
// = 3.5 is half way back, also 0.5.
float GimmickMovingPlatform::OffsetAt(float t, float leg, float wait) {
    const float cycle = 2 * (leg + wait);
    // No travel means a leg of 0, which would be divided by below; the deck then stays at its
    // origin.
    if (cycle <= 0 || leg <= 0) return 0;
    float u = std::fmod(t, cycle);
    if (u < 0) u += cycle;
    auto ease = [](float s) { return s * s * (3 - 2 * s); };  // starts and stops without a jolt
    if (u < leg) return ease(u / leg);
    u -= leg;
    if (u < wait) return 1;
    u -= wait;
    if (u < leg) return 1 - ease(u / leg);
    return 0;
}

void GimmickMovingPlatform::Awake() {
    if (!body) body = gameObject()->GetComponent<Engine::Rigidbody2D>();
    if (!body) {
        Engine::Log::Error("GimmickMovingPlatform \"" + gameObject()->Path() + "\" has no Rigidbody2D to move");
        return;
    }
    if (body->bodyType != Engine::RigidbodyType2D::Kinematic) body->SetBodyType(Engine::RigidbodyType2D::Kinematic);
    // Read before the body is moved to its starting offset, since every later position is measured
    // from here.
    origin = body->position();
    clock = startTime;
    const float leg = glm::length(travel) / moveSpeed;
    body->setPosition(origin + travel * OffsetAt(clock, leg, waitTime));
}

void GimmickMovingPlatform::OnDisable() { stoppedAt = Engine::Time::fixedTime(); }

void GimmickMovingPlatform::OnEnable() {
    // A negative stoppedAt means no OnDisable came before, so there is no time to make up.
    if (stoppedAt < 0 || !body) return;
    // The steps it missed, as its FixedUpdate would have counted them.
    clock += static_cast<float>(Engine::Time::fixedTime() - stoppedAt);
    stoppedAt = -1;
    const float leg = glm::length(travel) / moveSpeed;
    body->setPosition(origin + travel * OffsetAt(clock, leg, waitTime));
}

void GimmickMovingPlatform::FixedUpdate() {
    if (!body) return;
    clock += Engine::Time::fixedDeltaTime();
    const float leg = glm::length(travel) / moveSpeed;
    body->MovePosition(origin + travel * OffsetAt(clock, leg, waitTime));
}

void GimmickMovingPlatform::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    if (!CarRootOf(collision.gameObject)) return;
    const double now = Engine::Time::time();
    if (now - lastClank < 0.5) return;  // one clank for a landing, not one per wheel
    // Set only when the clank plays, so further contacts within the half second do not lengthen
    // the silence.
    lastClank = now;
    StageServices::PlaySe(GameSe::PlatformLand);
}

}  // namespace Project::Game

using Project::Game::GimmickMovingPlatform;

REGISTER_COMPONENT(GimmickMovingPlatform, "GimmickMovingPlatform") {
    t.Field("travel", &GimmickMovingPlatform::travel, [](const Engine::Vector2& v) -> std::string {
        if (std::abs(v.x) <= 100 && std::abs(v.y) <= 100) return {};
        return "each part of the travel must be within -100 to 100 units";
    });
    // Zero is excluded because the leg time is the travel length divided by this speed.
    t.Field("moveSpeed", &GimmickMovingPlatform::moveSpeed, Engine::AboveAndAtMost(0, 30));
    t.Field("waitTime", &GimmickMovingPlatform::waitTime, Engine::InRange(0, 30));
    t.Field("startTime", &GimmickMovingPlatform::startTime, Engine::InRange(0, 600));
    t.Field("body", &GimmickMovingPlatform::body);
}
