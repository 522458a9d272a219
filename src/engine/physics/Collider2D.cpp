/*
 * Builds and removes the Box2D fixtures of one collider. Attach looks up the parents for a wanted
 * Rigidbody2D and puts the fixtures on its body, or makes a static body of its own when there is
 * none. Each fixture carries a pointer to the collider's tag, through which callbacks and the
 * contact filter find their way back. Detach clears Box2D first and the contact records after.
 * Changes of offset or trigger kind go through Rebuild, while friction, bounciness and layer are
 * changed on the live fixtures.
 */
#include "engine/physics/Collider2D.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Pose2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WorldRange.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cmath>

namespace Engine {

REGISTER_COMPONENT(Collider2D, "Collider2D") {
    t.Field("isTrigger", &Collider2D::isTrigger);
    t.Field("offset", &Collider2D::offset);
    t.Field("friction", &Collider2D::friction);
    t.Field("bounciness", &Collider2D::bounciness);
    t.Field("density", &Collider2D::density);
}

using namespace Pose2D;

namespace {
// Smaller moves since the last sync are not passed on to Box2D.
constexpr float kMovedDistance = 1e-4f;  // world units
constexpr float kMovedAngle = 1e-4f;     // radians

// A layer out of range counts as 0 for filtering, so -1 gives 0; filterLayer keeps the raw value.
int ValidLayer(int layer) { return layer >= 0 && layer < Layers::kMaxLayers ? layer : 0; }
}  // namespace

// Scale, then turn, then shift; another order would skew the shape. Point (1, 3) with scale (2,
// 1), angle 0 and origin (5, 0) lands on (7, 3).
Vector2 ShapeFrame::Map(Vector2 p) const { return origin + Rotate(Vector2(p.x * scale.x, p.y * scale.y), angle); }

// False: the contacts are forgotten instead of being reported while the object is being destroyed.
Collider2D::~Collider2D() { Detach(false); }

void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(true); }

// One inactive or dying ancestor is enough, so the walk goes all the way to the root.
bool Collider2D::GoingAway() const {
    if (!enabled() || IsDestroying()) return true;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!go->activeInHierarchy() || go->IsDestroying()) return true;
    }
    return false;
}

// The nearest wanted body wins, starting with this object; an unwanted one is passed over and the
// search goes on upwards.
Rigidbody2D* Collider2D::FindBody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody2D* rb : t->gameObject()->GetComponents<Rigidbody2D>())
            if (rb->wanted) return rb;
    return nullptr;
}

void Collider2D::ShapeError(const std::string& what) const {
    Log::Error(TypeName() + " on \"" + gameObject()->Path() + "\": " + what);
}

void Collider2D::Attach() {
    if (GoingAway()) return;
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    Rigidbody2D* target = FindBody();
    if (target && !target->body) {
        target->CreateBody(world);  // attaches every live collider below it, this one included
        return;
    }
    // Also covers a collider on its own static body: both sides are null, so calling Attach again
    // changes nothing.
    if (attached && target == rigidbody.get()) return;
    if (attached) Detach(true);

    const Transform& t = transform();
    const Vector3 p = t.position();
    const Vector3 s = t.lossyScale();
    const float a = AngleOf(t.rotation());
    ShapeFrame frame;
    frame.scale = Vector2(s.x, s.y);
    b2Body* b = nullptr;
    if (target) {
        // Shapes in the body's space: where this object sits relative to the body's object.
        const Transform& bt = target->transform();
        const Vector3 bp = bt.position();
        const float ba = AngleOf(bt.rotation());
        // Turning by -ba undoes the body's rotation. With the body at (2, 0) and angle 0, a
        // collider at (5, 1) gets origin (3, 1).
        frame.origin = Rotate(Vector2(p.x - bp.x, p.y - bp.y), -ba);
        frame.angle = a - ba;
        b = target->body;
    } else {
        // Checked before anything is created, so a refused collider stays unattached with no body
        // left behind.
        if (!WorldRange::HoldsPose(Vector2(p.x, p.y), a)) {
            ShapeError(WorldRange::kOutside);
            return;
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = a;
        ownBody = world.world().CreateBody(&def);
        ownSyncedPosition = Vector2(p.x, p.y);
        ownSyncedAngle = a;
        b = ownBody;
    }

    tag.collider = this;
    tag.alive = true;
    // Differs from the previous attachment's number, although the tag's address stays the same.
    ++tag.serial;
    filterLayer = gameObject()->layer;
    tag.layer = ValidLayer(filterLayer);
    b2FixtureDef def;
    def.friction = friction;
    def.restitution = bounciness;
    def.density = density;
    def.isSensor = isTrigger;
    // Box2D keeps this address, so the tag must stay in place for as long as the fixtures exist.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&tag);
    CreateFixtures(*b, def, frame);
    attached = true;
    rigidbody = target;
    world.AddCollider(this);
    if (target) target->Attach(this);
}

void Collider2D::AddFixture(b2Body& body, b2FixtureDef& def) { fixtureList.push_back(body.CreateFixture(&def)); }

void Collider2D::Detach(bool report) {
    if (!attached) return;
    // Cleared before reports can run game code, so a nested Detach returns at once.
    attached = false;
    tag.alive = false;  // Box2D's end callbacks for these fixtures are ignored from here on
    PhysicsWorld2D* world = PhysicsWorld2D::Find();
    // Box2D first, so that it is consistent before any report runs game code.
    if (world && world->isDropping()) {
        for (b2Fixture* f : fixtureList) world->Drop(f);
        if (ownBody) world->Drop(ownBody);
        world->RemoveCollider(this);
    } else if (world) {
        // Fixtures go before the body: destroying the body frees its fixtures and would leave this
        // list with dead pointers.
        for (b2Fixture* f : fixtureList) f->GetBody()->DestroyFixture(f);
        if (ownBody) world->world().DestroyBody(ownBody);
        world->RemoveCollider(this);
    }
    fixtureList.clear();
    ownBody = nullptr;
    if (Rigidbody2D* rb = rigidbody.get()) rb->Detach(this);
    if (world) {
        if (report) world->contacts().RemoveCollider(this);
        else world->contacts().ForgetCollider(this);
    }
    rigidbody.reset();
}

// Unlike Detach, makes no Box2D call and reports nothing; it only clears this collider's side.
void Collider2D::Forget() {
    attached = false;
    worldSlot = -1;
    tag.alive = false;
    fixtureList.clear();
    ownBody = nullptr;
    rigidbody.reset();
}

// An unattached collider needs nothing, since Attach reads the fields afresh.
void Collider2D::Rebuild() {
    if (!attached) return;
    Detach(true);
    Attach();
}

void Collider2D::RefreshFilter() {
    // Box2D's own filter has 16 category bits; our 32 layers are checked by the world's contact
    // filter, which reads the layer from the tag. Refilter makes Box2D ask it again.
    filterLayer = gameObject()->layer;
    tag.layer = ValidLayer(filterLayer);
    for (b2Fixture* fx : fixtureList) fx->Refilter();
}

void Collider2D::SyncOwnBody() {
    const Transform& t = transform();
    const Vector3 p = t.position();
    const float a = AngleOf(t.rotation());
    // The comparison is with the last synced pose, not the last frame's, so slow drift adds up
    // until it passes the limit. WrapAngle keeps a step across the half turn from looking like a
    // full one.
    if (std::fabs(p.x - ownSyncedPosition.x) <= kMovedDistance && std::fabs(p.y - ownSyncedPosition.y) <= kMovedDistance &&
        std::fabs(WrapAngle(a - ownSyncedAngle)) <= kMovedAngle)
        return;
    ownBody->SetTransform(b2Vec2(p.x, p.y), a);
    ownSyncedPosition = Vector2(p.x, p.y);
    ownSyncedAngle = a;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    // An unattached collider has no fixtures and so contains no point.
    for (b2Fixture* f : fixtureList)
        if (f->TestPoint(b2Vec2(worldPoint.x, worldPoint.y))) return true;
    return false;
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    Rebuild();  // open pairs end and begin again as the new kind
}

void Collider2D::SetOffset(Vector2 o) {
    offset = o;
    // Runs even for an unchanged offset, and ends the open contacts each time.
    Rebuild();
}

void Collider2D::SetFriction(float f) {
    // The field is kept for the next Attach. Box2D leaves contacts that already exist with their
    // old friction.
    friction = f;
    for (b2Fixture* fx : fixtureList) fx->SetFriction(f);
}

void Collider2D::SetBounciness(float b) {
    bounciness = b;
    for (b2Fixture* fx : fixtureList) fx->SetRestitution(b);
}

}  // namespace Engine
