/*
 * Throws the car by giving all its simulated dynamic bodies one shared velocity. A collision is
 * first traced to the car's root, then checked against the time of the last throw; Respawn clears
 * that time so that the pad is ready again at once.
 */
#include "stage/GimmickBouncePad.h"

#include "art/BouncePadArt.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Time.h"
#include "stage/StageServices.h"

#include <cmath>

namespace Project::Game {

void GimmickBouncePad::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    Engine::GameObject* car = CarRootOf(collision.gameObject);
    if (!car) return;
    const double now = Engine::Time::time();
    // Several parts may touch together; the first call sets lastBounce and the others stop here.
    // With a cooldown of 0.5, a touch 0.4 s after a throw is ignored and one at 0.5 s throws.
    if (now - lastBounce < cooldown) return;
    lastBounce = now;
    ++bounces;
    const Engine::Vector2 up = ThrowDirection();
    for (Engine::Rigidbody2D* body : car->GetComponentsInChildren<Engine::Rigidbody2D>()) {
        if (body->bodyType != Engine::RigidbodyType2D::Dynamic || !body->GetSimulated()) continue;
        // Every part leaves at the same velocity and without spin: the car flies as one piece, the
        // same throw whatever speed or tilt it came with.
        body->setVelocity(up * bounceSpeed);
        body->setAngularVelocity(0);
    }
    for (auto* art : gameObject()->GetComponentsInChildren<Art::BouncePadArt>()) art->Kick();
    StageServices::PlaySe(GameSe::Bounce);
}

Engine::Vector2 GimmickBouncePad::ThrowDirection() const {
    const Engine::Vector3 up3 = transform().up();
    // The up of a level pad is at 90 degrees, so a throwAngle of -30 gives 60 degrees, or about
    // (0.5, 0.87).
    const float a = std::atan2(up3.y, up3.x) + throwAngle * Engine::Mathf::Deg2Rad;
    return {std::cos(a), std::sin(a)};
}

void GimmickBouncePad::Respawn() { lastBounce = -1.0e9; }

}  // namespace Project::Game

using Project::Game::GimmickBouncePad;

REGISTER_COMPONENT(GimmickBouncePad, "GimmickBouncePad") {
    t.Field("bounceSpeed", &GimmickBouncePad::bounceSpeed, Engine::AboveAndAtMost(0, 40));
    t.Field("cooldown", &GimmickBouncePad::cooldown, Engine::InRange(0, 5));
    t.Field("throwAngle", &GimmickBouncePad::throwAngle, Engine::InRange(-80, 80));
}
