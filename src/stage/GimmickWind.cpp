/*
 * Tracks which car bodies overlap the area and pushes them at each physics step. The trigger
 * callbacks keep a count of colliders per body, and FixedUpdate walks the same map to apply the
 * force, dropping bodies that no longer exist.
 */
#include "stage/GimmickWind.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Time.h"
#include "stage/StageServices.h"

#include <cmath>

namespace Project::Game {

Engine::Vector2 GimmickWind::Direction() const {
    const float a = angle * Engine::Mathf::Deg2Rad;
    return {std::cos(a), std::sin(a)};
}

void GimmickWind::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other || !CarRootOf(other->gameObject())) return;
    Engine::Rigidbody2D* body = other->attachedRigidbody();
    if (!body) return;
    const bool first = inside.empty();
    auto& entry = inside[body];
    entry.first = body;
    // A body with two colliders inside counts 2; when one leaves, the count of 1 keeps the body in
    // the wind.
    ++entry.second;
    const double now = Engine::Time::time();
    // Sounds only when the area was empty, and not within a second of the last gust, so rocking on
    // the edge does not repeat it.
    if (first && now - lastGust > 1.0) {
        lastGust = now;
        StageServices::PlaySe(GameSe::Wind);
    }
}

void GimmickWind::OnTriggerExit2D(Engine::Collider2D* other) {
    if (!other) return;
    auto it = inside.find(other->attachedRigidbody());
    if (it == inside.end()) return;
    if (--it->second.second <= 0) inside.erase(it);
}

void GimmickWind::OnDisable() { inside.clear(); }

void GimmickWind::FixedUpdate() {
    // Force 12 at angle 90 gives about (0, 12); a body of mass 3 then receives (0, 36), which is
    // again an acceleration of 12.
    const Engine::Vector2 push = Direction() * force;
    for (auto it = inside.begin(); it != inside.end();) {
        Engine::Rigidbody2D* body = it->second.first.get();
        if (!body) {  // the part went away without leaving
            it = inside.erase(it);
            continue;
        }
        if (body->bodyType == Engine::RigidbodyType2D::Dynamic && body->GetSimulated())
            body->AddForce(push * body->GetMass());
        ++it;
    }
}

}  // namespace Project::Game

using Project::Game::GimmickWind;

REGISTER_COMPONENT(GimmickWind, "GimmickWind") {
    t.Field("force", &GimmickWind::force, Engine::InRange(0, 80));
    t.Field("angle", &GimmickWind::angle, Engine::InRange(-360, 360));
}
