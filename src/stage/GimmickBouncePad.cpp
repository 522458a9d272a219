#include "stage/GimmickBouncePad.h"

#include "art/BouncePadArt.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Time.h"
#include "stage/StageServices.h"

namespace Project::Game {

void GimmickBouncePad::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    Engine::GameObject* car = CarRootOf(collision.gameObject);
    if (!car) return;
    const double now = Engine::Time::time();
    if (now - lastBounce < cooldown) return;
    lastBounce = now;
    ++bounces;
    const Engine::Vector3 up3 = transform().up();
    const Engine::Vector2 up = glm::normalize(Engine::Vector2(up3.x, up3.y));
    for (Engine::Rigidbody2D* body : car->GetComponentsInChildren<Engine::Rigidbody2D>()) {
        if (body->bodyType != Engine::RigidbodyType2D::Dynamic || !body->GetSimulated()) continue;
        Engine::Vector2 v = body->velocity();
        const float along = glm::dot(v, up);
        if (along < bounceSpeed) v += up * (bounceSpeed - along);
        body->setVelocity(v);
    }
    for (auto* art : gameObject()->GetComponentsInChildren<Art::BouncePadArt>()) art->Kick();
    StageServices::PlaySe(GameSe::Bounce);
}

void GimmickBouncePad::Respawn() { lastBounce = -1.0e9; }

}  // namespace Project::Game

using Project::Game::GimmickBouncePad;

REGISTER_COMPONENT(GimmickBouncePad, "GimmickBouncePad") {
    t.Field("bounceSpeed", &GimmickBouncePad::bounceSpeed, Engine::AboveAndAtMost(0, 40));
    t.Field("cooldown", &GimmickBouncePad::cooldown, Engine::InRange(0, 5));
}
