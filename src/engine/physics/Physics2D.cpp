/*
 * Changes the shared 2D physics settings and casts rays into the simulated world. Setters write to
 * the one process-wide settings object first and then, if a world exists, push into it what Box2D
 * keeps for itself: gravity, and the filtering of fixtures already made. They look the world up
 * with Find, so changing a setting never creates one; a world made later reads the same settings.
 * Raycast turns its input into a finite segment, lets Box2D report fixtures to a callback that
 * narrows to the nearest accepted one, and copies that out.
 */
#include "engine/physics/Physics2D.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
bool ValidLayer(int l) { return l >= 0 && l < Layers::kMaxLayers; }

// The running world takes the current gravity and collision matrix.
void ApplyToWorld() {
    const Physics2DSettings& s = Physics2DSettings::Current();
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) {
        w->world().SetGravity(b2Vec2(s.gravity.x, s.gravity.y));
        w->RefilterAll();
    }
}
}  // namespace

const Physics2DSettings& Physics2D::settings() { return Physics2DSettings::Current(); }

void Physics2D::LoadSettings() {
    Physics2DSettings::ReloadCurrent();
    ApplyToWorld();
}

// Parses into a separate object, so bad text leaves the current settings and the running world as
// they were.
bool Physics2D::LoadSettingsText(const std::string& jsonText, const std::string& fileName) {
    Physics2DSettings parsed;
    if (!Physics2DSettings::Parse(jsonText, fileName, parsed)) {
        Physics2DSettings::Current();  // a failed reload still counts as loaded: the defaults stay
        return false;
    }
    Physics2DSettings::Current() = parsed;
    ApplyToWorld();
    return true;
}

Vector2 Physics2D::gravity() { return settings().gravity; }

void Physics2D::setGravity(Vector2 g) {
    Physics2DSettings::Current().gravity = g;
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->world().SetGravity(b2Vec2(g.x, g.y));
}

bool Physics2D::queriesHitTriggers() { return settings().queriesHitTriggers; }

// Needs no push to the world: each ray cast reads the flag when it starts.
void Physics2D::setQueriesHitTriggers(bool hit) { Physics2DSettings::Current().queriesHitTriggers = hit; }

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
    Physics2DSettings::Current().SetCollides(layerA, layerB, !ignore);
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    // A clear bit means ignored: with row 3 equal to 0xffffffdf, layer 5 gives bit 0, so the pair
    // (3, 5) returns true. Invalid layers return false above, before they can index the array or
    // shift by a bad amount.
    return ((settings().collisionMask[static_cast<size_t>(layerA)] >> layerB) & 1u) == 0;
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer)) return 0;
    return settings().collisionMask[static_cast<size_t>(layer)];
}

// ---------------------------------------------------------------- queries

namespace {
class ClosestHit final : public b2RayCastCallback {
public:
    ClosestHit(uint32_t mask, bool triggers) : layerMask(mask), hitTriggers(triggers) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (fixture->IsSensor() && !hitTriggers) return -1;  // ignore, go on
        const int layer = ContactDispatch2D::LayerOf(fixture);
        Collider2D* c = ContactDispatch2D::ColliderOf(fixture);
        // The layer is tested for being negative before it is used as a shift count.
        if (layer < 0 || !c || !((layerMask >> layer) & 1u)) return -1;
        collider = c;
        hitPoint = point;
        hitNormal = normal;
        hitFraction = fraction;
        // Box2D reports fixtures in no fixed order. Returning the fraction clips the ray there, so
        // a later report can only be nearer and the last one stored is the closest; the -1 above
        // skips a fixture without clipping.
        return fraction;  // only nearer hits from here on
    }
    uint32_t layerMask;
    bool hitTriggers;
    Collider2D* collider = nullptr;
    b2Vec2 hitPoint{0, 0}, hitNormal{0, 0};
    float hitFraction = 1;
};
}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D hit;
    PhysicsWorld2D* w = PhysicsWorld2D::Find();
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!w || !(len > 0) || !(distance > 0)) return hit;
    const float d = std::min(distance, kMaxRayDistance);
    // Direction (3, 4) has length 5, so with d = 10 the end lies (6, 8) from the origin. The cut
    // to kMaxRayDistance keeps the default infinite distance from making it non-finite.
    const Vector2 end = origin + direction / len * d;
    // Far out (a body flung a hundred million units) the end can round onto the origin, and Box2D
    // stops the game on a ray of no length: such a ray, or one from a non-finite point, hits nothing.
    const b2Vec2 from(origin.x, origin.y), to(end.x, end.y);
    if (!from.IsValid() || !to.IsValid() || !((to - from).LengthSquared() > 0.0f)) return hit;
    ClosestHit cb(layerMask, queriesHitTriggers());
    w->world().RayCast(&cb, from, to);
    if (!cb.collider) return hit;
    hit.collider = cb.collider;
    hit.point = Vector2(cb.hitPoint.x, cb.hitPoint.y);
    hit.normal = Vector2(cb.hitNormal.x, cb.hitNormal.y);
    hit.fraction = cb.hitFraction;
    // The fraction is of the cut length d, not of the distance asked for: an unlimited ray hit at
    // 0.0005 gives 50 units.
    hit.distance = cb.hitFraction * d;
    return hit;
}

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }
Transform* Collision2D::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

}  // namespace Engine
