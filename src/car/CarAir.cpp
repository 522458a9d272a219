// The car in the air: its front body turned towards the ground's normal below it.
#include "car/Car.h"
#include "car/CarInternals.h"

#include "engine/physics/Physics2D.h"
#include "common/CommonDefine.h"

#include <cmath>

namespace Project::Game {

using Engine::Rigidbody2D;
using Engine::Vector2;
using Engine::Vector3;
using namespace CarInternals;

// ---------------------------------------------------------------- attitude in the air

void Car::ApplyAttitudeCorrection() {
    Rigidbody2D* front = Front();
    if (!front) return;
    const unsigned mask = 1u << CommonDefine::LayerIndexDefault();
    auto hit = Engine::Physics2D::Raycast(front->position(), {0, -1}, kAttitudeRayDistance, mask);
    if (!hit) return;
    const Vector3 up = UpOf(front);
    const Vector2 n = hit.normal;
    // Clockwise angle from the ground's normal to the car's up axis, −180…180 degrees.
    const float counterClockwise = std::atan2(n.x * up.y - n.y * up.x, n.x * up.x + n.y * up.y) * Engine::Mathf::Rad2Deg;
    front->setAngularVelocity(-counterClockwise * angleReturnMagnification);
}

}  // namespace Project::Game
