// The car's driving phase beyond its wheel motors: the power-up that pushes it up slopes it would
// climb too slowly, and where that power comes from.
#include "car/Car.h"
#include "car/CarInternals.h"

#include "engine/physics/Physics2D.h"
#include "engine/time/Time.h"
#include "common/CommonDefine.h"

#include <cmath>

namespace Project::Game {

using Engine::Vector2;
using namespace CarInternals;

// Returned by reference so that callers install a source by assigning to the result; the static is
// built on first use.
std::function<float()>& Car::PowerSource() {
    static std::function<float()> source;
    return source;
}

std::function<float()>& Car::PlayerPowerSource() {
    static std::function<float()> source;
    return source;
}

// ---------------------------------------------------------------- power-up

void Car::InitTirePower() {
    auto& source = PowerSource();
    auto& player = PlayerPowerSource();
    // An installed test source wins even when it returns 0; the player's source is asked only if
    // there is none.
    power = source ? source() : (player ? player() : 0.0f);
    // Squared so that CanPowerUp needs no square root: a moveSpeed of 1 gives 0.9² = 0.81. Both
    // values are snapshots, so a later change of moveSpeed needs another call.
    upgradePowerSpeedLimit = (moveSpeed - 0.1f) * (moveSpeed - 0.1f);
}

bool Car::CanPowerUp() const {
    if (state != CarState::Move || !(power > 0.0f)) return false;
    bool touching = false;
    for (const auto& t : tireBodies) {
        if (!t || !t->Body()) return false;
        if (t->counter > 0) touching = true;
        const Vector2 v = t->Body()->velocity();
        // One fast tire is enough to refuse the push, whereas one touching tire is enough to allow
        // it.
        if (glm::dot(v, v) > upgradePowerSpeedLimit) return false;
    }
    return touching;
}

void Car::UpdateTirePower() { UpdateTirePower(Engine::Time::frameScale()); }

void Car::UpdateTirePower(float frames) {
    if (!(frames > 0) || !CanPowerUp() || tireBodies.size() < 2) return;
    const unsigned mask = (1u << CommonDefine::LayerIndexDefault()) | (1u << CommonDefine::LayerIndexGimmicks());
    auto h1 = Engine::Physics2D::Raycast(tireBodies[0]->Body()->position(), {0, -1}, kPowerRayDistance, mask);
    if (!h1) return;
    auto h2 = Engine::Physics2D::Raycast(tireBodies[1]->Body()->position(), {0, -1}, kPowerRayDistance, mask);
    if (!h2) return;
    const Vector2 slope = h1.point - h2.point;
    const float sqr = glm::dot(slope, slope);
    const float theta = sqr < kSamePointSqr ? 0.0f : AngleOf(slope);
    // Only uphill slopes with the front tire ahead in +x are helped.
    if (theta < 1.0f || theta >= 90.0f) return;
    const float maxAngle = CarParameter().PowerUpMaxAngle();
    const float r = Engine::Mathf::Clamp(maxAngle > 0.0f ? theta / maxAngle : 90.0f, 0.0f, 90.0f);
    const float len = std::sqrt(sqr);
    const Vector2 d = len > 0.00001f ? slope / len : Vector2(0, 0);
    // The push is given once a frame and goes into the next physics step. Its strength was tuned at
    // 60 fps: scaled by the game time it stands for (`frames` 60 fps frames), every second of play
    // gets the same push at any frame rate (half a push in a 120 fps frame, none while time is frozen,
    // when nothing would carry it; a long frame pushes in its steps too, see Car::FixedUpdate).
    for (const auto& t : tireBodies)
        if (t->counter > 0) t->Body()->AddForce(d * (r * power) * frames);
}

}  // namespace Project::Game
