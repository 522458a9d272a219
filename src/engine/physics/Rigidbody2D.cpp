/*
 * Keeps a Box2D body and a transform in step. Enabling builds the body from the configured fields
 * and attaches the colliders that belong to it; disabling takes it down and lets those colliders
 * find another home. PreStep carries transform changes and pending moves into the body, Box2D
 * steps, and PostStep takes back the temporary velocities and writes the pose out. The synced and
 * written values let PreStep tell a change made by code from the last write-back. Configured
 * setters store their field first and pass it on only when a body exists.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Pose2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/WorldRange.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

ENGINE_ENUM_NAMES(Engine::RigidbodyType2D, {"Dynamic", Engine::RigidbodyType2D::Dynamic},
                  {"Kinematic", Engine::RigidbodyType2D::Kinematic}, {"Static", Engine::RigidbodyType2D::Static});

namespace Engine {

REGISTER_COMPONENT(Rigidbody2D, "Rigidbody2D") {
    t.Field("bodyType", &Rigidbody2D::bodyType);
    t.Field("simulated", &Rigidbody2D::simulated);
    t.Field("gravityScale", &Rigidbody2D::gravityScale);
    t.Field("mass", &Rigidbody2D::mass);
    t.Field("useAutoMass", &Rigidbody2D::useAutoMass);
    t.Field("centerOfMass", &Rigidbody2D::centerOfMass);
    t.Field("linearDrag", &Rigidbody2D::linearDrag);
    t.Field("angularDrag", &Rigidbody2D::angularDrag);
    t.Field("constraints", &Rigidbody2D::constraints);
    t.Field("continuousCollision", &Rigidbody2D::continuousCollision);
    t.Field("startAwake", &Rigidbody2D::startAwake);
}

using namespace Pose2D;

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
// A transform counts as moved by code when it strays this far from the pose last synced.
constexpr float kMovedDistance = 1e-4f;  // world units
// The angle goes out through degrees and a quaternion and comes back through atan2, so it need not
// return bit for bit; 1e-4 rad is about 0.006 degrees.
constexpr float kMovedAngle = 1e-4f;     // radians
}  // namespace

Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

void Rigidbody2D::OnEnable() { CreateBody(PhysicsWorld2D::Get()); }
void Rigidbody2D::OnDisable() { DestroyBody(); }

void Rigidbody2D::CreateBody(PhysicsWorld2D& world) {
    if (body) return;
    // Set before the range check, so it stays true even when the pose is refused and no body is
    // made.
    wanted = true;
    const Transform& t = transform();
    const Vector3 p = t.position();
    const float angle = AngleOf(t.rotation());
    if (!WorldRange::HoldsPose(Vector2(p.x, p.y), angle)) {
        Log::Error("Rigidbody2D on \"" + gameObject()->Path() + "\": " + WorldRange::kOutside);
        return;
    }
    b2BodyDef def;
    def.type = ToB2(bodyType);
    def.position.Set(p.x, p.y);
    def.angle = angle;
    def.gravityScale = gravityScale;
    def.linearDamping = linearDrag;
    def.angularDamping = angularDrag;
    def.fixedRotation = (constraints & FreezeRotation) != 0;
    def.bullet = continuousCollision;
    def.awake = startAwake;
    def.enabled = simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body = world.world().CreateBody(&def);
    // Starting from the transform's own pose keeps the first PreStep from taking it for a move
    // made by code.
    syncedPosition = Vector2(p.x, p.y);
    syncedAngle = def.angle;
    syncedZ = p.z;
    goodPosition = Vector2(p.x, p.y);
    goodAngle = def.angle;
    heldInRange = false;
    wasAwake = startAwake;
    depth = 0;
    for (const Transform* a = t.parent(); a; a = a->parent()) ++depth;
    world.AddBody(this);
    // The colliders on this object and below it (down to the next body) are this body's shapes.
    std::vector<Collider2D*> below;
    gameObject()->GetComponentsInChildren(below, false);
    for (Collider2D* c : below)
        if (c->isActiveAndEnabled() && c->FindBody() == this) c->Attach();
    // Attaching a shape recomputes the mass with reporting off, because the configured centre may
    // lie outside the first few shapes. Only now, with all of them in place, is a centre outside
    // them worth logging.
    ApplyMass(true);
}

void Rigidbody2D::DestroyBody() {
    wanted = false;
    if (!body) return;
    PhysicsWorld2D* world = PhysicsWorld2D::Find();
    // A copy, because this class's Detach erases from colliders and the list is cleared below,
    // while the last loop still needs these pointers.
    std::vector<Collider2D*> mine = colliders;
    for (Collider2D* c : mine) c->Detach(true);
    colliders.clear();
    if (world && body) {
        world->RemoveBody(this);
        if (world->isDropping()) world->Drop(body);
        else world->world().DestroyBody(body);  // its joints go too; their components wait for a body
    }
    // Cleared before the colliders attach elsewhere. Moves still pending are dropped with the
    // body, not kept for the next one.
    body = nullptr;
    hasMovePosition = hasMoveRotation = false;
    // Colliders that stay in the world move to the next body up, or to static bodies of their own.
    for (Collider2D* c : mine)
        if (Object::Find(c->id()) && !c->GoingAway()) c->Attach();
}

// Makes no Box2D call, unlike DestroyBody, since the body may no longer exist. The configured
// fields and wanted keep their values.
void Rigidbody2D::Forget() {
    body = nullptr;
    worldSlot = -1;
    colliders.clear();
    hasMovePosition = hasMoveRotation = false;
}

// Attaching the same collider twice lists it once, but the mass is recomputed either way.
void Rigidbody2D::Attach(Collider2D* c) {
    if (std::find(colliders.begin(), colliders.end(), c) == colliders.end()) colliders.push_back(c);
    ApplyMass();
}

void Rigidbody2D::Detach(Collider2D* c) {
    colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end());
    ApplyMass();
}

// Starts each time from Box2D's own figures for the shapes, so repeated calls do not compound. The
// mass is settled before the centre because moving the centre uses the final mass. Bodies that are
// not dynamic are left alone.
void Rigidbody2D::ApplyMass(bool report) {
    if (!body || body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();  // density × area of the shapes, and the fixed-rotation flag
    b2MassData md;
    body->GetMassData(&md);
    if (!useAutoMass) {
        const float m = mass > 0 ? mass : 1.0f;
        if (md.mass > 0) {
            // With shapes of 4 kg and inertia 2, a configured mass of 6 gives an inertia of 3.
            md.I *= m / md.mass;  // same spread of mass, scaled (I is about the body origin)
        } else {
            md.I = 0;
            md.center.SetZero();
        }
        md.mass = m;
    }
    if (centerOfMass) {
        // The solid shapes' bounds, in the body's space.
        b2AABB bounds;
        // b2AABB leaves its corners unset, so the first box is copied and only later ones are
        // combined with it.
        bool any = false;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0)), child);
                if (any) bounds.Combine(box);
                else bounds = box;
                any = true;
            }
        }
        const b2Vec2 c = Pose2D::ToB2(*centerOfMass);
        // This tests the bounding box, edges included, so a centre in the notch of an L-shaped
        // body passes. With no solid shape the configured centre is not used.
        if (any && c.x >= bounds.lowerBound.x && c.x <= bounds.upperBound.x && c.y >= bounds.lowerBound.y &&
            c.y <= bounds.upperBound.y) {
            // The same inertia about the centre, carried to the new centre.
            if (md.I > 0) md.I += md.mass * (b2Dot(c, c) - b2Dot(md.center, md.center));
            // SetMassData expects inertia about the body origin and subtracts mass times the
            // centre's squared distance. For 2 kg, moving the centre from (0, 0) to (0, -0.5) adds
            // 0.5 above, which Box2D takes off again, leaving the inertia about the centre
            // unchanged.
            md.center = c;
        } else if (report) {
            Log::Error("Rigidbody2D on \"" + gameObject()->Path() + "\": centerOfMass (" + std::to_string(c.x) + ", " +
                       std::to_string(c.y) + ") lies outside the body's shapes; their middle is used");
        }
    }
    body->SetMassData(&md);
}

Vector2 Rigidbody2D::GetCenterOfMass() const {
    if (body) return FromB2(body->GetLocalCenter());
    return centerOfMass.value_or(Vector2(0, 0));
}

// An empty value returns to the shapes' middle, because ApplyMass begins by resetting the mass
// data.
void Rigidbody2D::SetCenterOfMass(std::optional<Vector2> local) {
    centerOfMass = local;
    ApplyMass(true);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    return body ? FromB2(body->GetWorldCenter()) : GetRelativePoint(GetCenterOfMass());
}

// ---------------------------------------------------------------- properties

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    if (!body) return;
    // A change of type makes Box2D recompute the mass from the shapes alone, so the configured
    // mass and centre are applied again afterwards.
    body->SetType(ToB2(type));
    ApplyMass();
}

void Rigidbody2D::SetSimulated(bool value) {
    simulated = value;
    if (body) body->SetEnabled(value);  // Box2D ends the contacts of a body switched off
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale = scale;
    if (body) {
        body->SetGravityScale(scale);
        // A sleeping body would not feel the new gravity until something else woke it.
        body->SetAwake(true);
    }
}

void Rigidbody2D::SetConstraints(int bits) {
    constraints = bits;
    ApplyConstraints();
}

// Only the rotation bit is handed to Box2D; the position bits are read by PreStep and PostStep.
// SetFixedRotation resets the mass data, hence ApplyMass. Waking the body lets it fall once a
// freeze is lifted.
void Rigidbody2D::ApplyConstraints() {
    if (!body) return;
    const bool fixed = (constraints & FreezeRotation) != 0;
    if (body->IsFixedRotation() != fixed) {
        body->SetFixedRotation(fixed);
        ApplyMass();
    }
    body->SetAwake(true);
}

// Box2D gives kinematic and static bodies no mass, so the configured figure is returned for them.
float Rigidbody2D::GetMass() const { return body && body->GetType() == b2_dynamicBody ? body->GetMass() : mass; }

void Rigidbody2D::SetMass(float kilograms) {
    mass = kilograms;
    ApplyMass();
}

Vector2 Rigidbody2D::velocity() const { return body ? FromB2(body->GetLinearVelocity()) : Vector2(0, 0); }
// With no body the velocity is dropped, not remembered for a later one.
void Rigidbody2D::setVelocity(Vector2 v) {
    if (body) body->SetLinearVelocity(Pose2D::ToB2(v));
}
float Rigidbody2D::angularVelocity() const { return body ? body->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f; }
void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    // Box2D would still turn a fixed-rotation body by a velocity set on it.
    if (body && !(constraints & FreezeRotation)) body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
    if (body) return FromB2(body->GetPosition());
    const Vector3 p = transform().position();
    return Vector2(p.x, p.y);
}

// Box2D's angle is not wrapped: after two and a quarter turns this gives 810 with a body, but 90
// from the transform alone.
float Rigidbody2D::rotation() const {
    return (body ? body->GetAngle() : AngleOf(transform().rotation())) * Mathf::Rad2Deg;
}

void Rigidbody2D::setPosition(Vector2 p) {
    if (!body) {
        const Vector3 old = transform().position();
        transform().setPosition(Vector3(p.x, p.y, old.z));
        return;
    }
    body->SetTransform(Pose2D::ToB2(p), body->GetAngle());
    body->SetAwake(true);
    // Cleared so that leaving the range again is logged again.
    heldInRange = false;
    WriteBack();
}

void Rigidbody2D::setRotation(float degrees) {
    if (!body) {
        transform().setRotation(RotationZ(degrees));
        return;
    }
    body->SetTransform(body->GetPosition(), degrees * Mathf::Deg2Rad);
    body->SetAwake(true);
    WriteBack();
}

// Only records the target, so the last call before a step wins. PreStep turns it into a velocity
// and PostStep clears it.
void Rigidbody2D::MovePosition(Vector2 p) {
    hasMovePosition = true;
    movePosition = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    hasMoveRotation = true;
    // Not wrapped, and compared with Box2D's running angle: from 350 degrees, a target of 370
    // turns on by 20 and a target of 10 turns back by 340.
    moveAngle = degrees * Mathf::Deg2Rad;
}

// Box2D ignores forces and impulses on a body that is not dynamic. The true argument wakes a
// sleeping one, which would otherwise not respond.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body) return;
    if (mode == ForceMode2D::Impulse) body->ApplyLinearImpulseToCenter(Pose2D::ToB2(force), true);
    else body->ApplyForceToCenter(Pose2D::ToB2(force), true);
}

// Off the centre of mass the push also turns the body: an impulse of (0, 1) applied 2 units to the
// right of it adds an angular impulse of 2.
void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!body) return;
    if (mode == ForceMode2D::Impulse) body->ApplyLinearImpulse(Pose2D::ToB2(force), Pose2D::ToB2(worldPoint), true);
    else body->ApplyForce(Pose2D::ToB2(force), Pose2D::ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float newtonMetres, ForceMode2D mode) {
    if (!body) return;
    if (mode == ForceMode2D::Impulse) body->ApplyAngularImpulse(newtonMetres, true);
    else body->ApplyTorque(newtonMetres, true);
}

bool Rigidbody2D::IsAwake() const { return body && body->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (body) body->SetAwake(true);
}
// Box2D clears the velocities and gathered forces of a body put to sleep, so WakeUp does not
// resume the old motion.
void Rigidbody2D::Sleep() {
    if (body) body->SetAwake(false);
}

// Undoes the position and then the turn; scale plays no part. For an object at (1, 0) turned 90
// degrees, world point (1, 2) becomes (2, 0).
Vector2 Rigidbody2D::GetPoint(Vector2 worldPoint) const {
    if (body) return FromB2(body->GetLocalPoint(Pose2D::ToB2(worldPoint)));
    const Vector3 p = transform().position();
    return Rotate(worldPoint - Vector2(p.x, p.y), -AngleOf(transform().rotation()));
}

Vector2 Rigidbody2D::GetRelativePoint(Vector2 localPoint) const {
    if (body) return FromB2(body->GetWorldPoint(Pose2D::ToB2(localPoint)));
    const Vector3 p = transform().position();
    return Vector2(p.x, p.y) + Rotate(localPoint, AngleOf(transform().rotation()));
}

// ---------------------------------------------------------------- around a physics step

void Rigidbody2D::PreStep(float step) {
    if (!body) return;
    // Code moved the transform since the last step: the body jumps there. A root transform still
    // holds exactly what the last write-back left (the cheap, common case).
    const Transform& t = transform();
    if (!t.parent() && t.localPosition() == writtenPosition && t.localRotation() == writtenRotation) {
        // untouched
    } else {
        const Vector3 p = t.position();
        // Noted even when x, y and angle are within tolerance, so that a change of depth made by
        // code survives the next write-back.
        syncedZ = p.z;
        const float a = AngleOf(t.rotation());
        // Wrapping keeps a crossing of the half turn small: from 179 to -179 degrees is 2, not
        // -358.
        const float turned = WrapAngle(a - syncedAngle);
        if (std::fabs(p.x - syncedPosition.x) > kMovedDistance || std::fabs(p.y - syncedPosition.y) > kMovedDistance ||
            std::fabs(turned) > kMovedAngle) {
            // Keep Box2D's angle continuous (it is not wrapped) when only the position moved.
            const float angle = std::fabs(turned) > kMovedAngle ? body->GetAngle() + WrapAngle(a - body->GetAngle())
                                                                : body->GetAngle();
            // The body takes the nearest equal angle: at 710 degrees with the transform turned to
            // 20, the difference of -690 wraps to 30 and the body is set to 740. Its velocity is
            // kept.
            body->SetTransform(b2Vec2(p.x, p.y), angle);
            body->SetAwake(true);
            heldInRange = false;
            // Updated only on a jump, so smaller shifts add up until they pass the tolerance,
            // unless a write-back comes between.
            syncedPosition = Vector2(p.x, p.y);
            syncedAngle = a;
        }
    }
    if (!body->IsEnabled()) return;

    // The velocity that covers the move in one step. For a dynamic body, Box2D adds gravity and then
    // damps the velocity before it moves the body; undo both so that a free body arrives on target.
    const bool dynamic = body->GetType() == b2_dynamicBody;
    if (hasMoveRotation) {
        angularVelocityBeforeMove = body->GetAngularVelocity();
        // The step divides here and below, so it must be greater than zero.
        float w = (moveAngle - body->GetAngle()) / step;
        if (dynamic) w *= 1.0f + step * body->GetAngularDamping();
        body->SetAngularVelocity(w);
        body->SetAwake(true);
    }
    if (hasMovePosition) {
        velocityBeforeMove = FromB2(body->GetLinearVelocity());
        // Box2D moves the centre of mass: aim it where it will sit, turned as the body will be, when
        // the body's origin is on the target.
        const float turning = (constraints & FreezeRotation) ? 0.0f : body->GetAngularVelocity();
        const float nextAngle = hasMoveRotation ? moveAngle : body->GetAngle() + turning * step;
        // With the origin already on its target (0, 0), a local centre of (1, 0) and a turn from 0
        // to 90 degrees, the centre must travel from (1, 0) to (0, 1). Aiming the origin alone
        // would leave the body off target.
        const Vector2 centreThere = movePosition + FromB2(b2Mul(b2Rot(nextAngle), body->GetLocalCenter()));
        Vector2 v = (centreThere - FromB2(body->GetWorldCenter())) / step;
        if (dynamic) {
            const b2Vec2 g = body->GetWorld()->GetGravity();
            // For a step of 0.02, damping 0.5 and gravity (0, -10), a move of 1 along x needs 50
            // and is set to 50.5, which damping brings back to 50; y gets 0.2, which gravity
            // cancels.
            v = (v * (1.0f + step * body->GetLinearDamping())) - Vector2(g.x, g.y) * (step * body->GetGravityScale());
        }
        body->SetLinearVelocity(Pose2D::ToB2(v));
        body->SetAwake(true);
    }
    if (constraints & FreezeRotation) body->SetAngularVelocity(0);
    // Comes after the moves, so a frozen axis loses the velocity MovePosition just gave it. The
    // position is taken after any transform jump, so code can still place a frozen body.
    if (constraints & FreezePosition) {
        frozenPosition = FromB2(body->GetPosition());
        b2Vec2 v = body->GetLinearVelocity();
        if (constraints & FreezePositionX) v.x = 0;
        if (constraints & FreezePositionY) v.y = 0;
        body->SetLinearVelocity(v);
    }
}

void Rigidbody2D::HoldInRange() {
    if (!body || body->GetType() == b2_staticBody) return;
    const b2Vec2 p = body->GetPosition(), v = body->GetLinearVelocity();
    const float a = body->GetAngle(), w = body->GetAngularVelocity();
    // Phrased as everything being within bounds because a comparison with NaN is false.
    const bool fine = WorldRange::HoldsPose(Vector2(p.x, p.y), a) && std::fabs(v.x) <= kMaxSpeed &&
                      std::fabs(v.y) <= kMaxSpeed && std::fabs(w) <= kMaxSpeed;  // NaN: not fine
    if (fine) {
        goodPosition = Vector2(p.x, p.y);
        goodAngle = a;
        return;
    }
    // Logged once per spell: the flag stays set through later good steps until code places the
    // body.
    if (!heldInRange) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "position (%g, %g), velocity (%g, %g)", static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(v.x), static_cast<double>(v.y));
        Log::Error("Rigidbody2D on \"" + gameObject()->Path() + "\": left the physics world's range (" + buf +
                   "): held where it last was");
    }
    heldInRange = true;
    body->SetTransform(Pose2D::ToB2(goodPosition), goodAngle);
    // Left with its old velocity, the body could be carried straight out again.
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0);
}

void Rigidbody2D::PostStep() {
    if (!body) return;
    if (hasMovePosition || hasMoveRotation) {
        if (body->GetType() != b2_dynamicBody) {
            // A kinematic piece lands on its target exactly, whatever the float arithmetic of the step.
            body->SetTransform(hasMovePosition ? Pose2D::ToB2(movePosition) : body->GetPosition(),
                               hasMoveRotation ? moveAngle : body->GetAngle());
        }
        // The speed that covered the distance, and whatever contacts made of it, gives way to the
        // velocity held before the move.
        if (hasMovePosition) body->SetLinearVelocity(Pose2D::ToB2(velocityBeforeMove));
        if (hasMoveRotation) body->SetAngularVelocity(angularVelocityBeforeMove);
        hasMovePosition = hasMoveRotation = false;
    }
    // Contacts can still push a frozen axis during the step, so it is put back here. This follows
    // the landing above: with x frozen at 0, a kinematic move to (5, 3) ends at (0, 3).
    if ((constraints & FreezePosition) && body->IsEnabled()) {
        b2Vec2 pos = body->GetPosition();
        b2Vec2 v = body->GetLinearVelocity();
        if (constraints & FreezePositionX) {
            pos.x = frozenPosition.x;
            v.x = 0;
        }
        if (constraints & FreezePositionY) {
            pos.y = frozenPosition.y;
            v.y = 0;
        }
        body->SetTransform(pos, body->GetAngle());
        body->SetLinearVelocity(v);
    }
    if (body->GetType() == b2_staticBody) return;
    const bool awake = body->IsAwake();
    // A body that has just fallen asleep is written once more; after that it costs no transform
    // writes.
    if (awake || wasAwake) WriteBack();
    wasAwake = awake;
}

// Needs a body; the callers check. The whole rotation is replaced by a turn about z.
void Rigidbody2D::WriteBack() {
    const b2Vec2 p = body->GetPosition();
    const float a = body->GetAngle();
    Transform& t = transform();
    if (!t.parent()) {
        t.setLocalPosition(Vector3(p.x, p.y, syncedZ));
        t.setLocalRotation(RotationZ(a * Mathf::Rad2Deg));
        // Read back from the transform, since PreStep compares exactly against what it holds.
        writtenPosition = t.localPosition();
        writtenRotation = t.localRotation();
    } else {
        // Set in world space against the parent's present pose. A parent written afterwards would
        // carry the child along, which is why order by depth matters.
        t.setPosition(Vector3(p.x, p.y, syncedZ));
        t.setRotation(RotationZ(a * Mathf::Rad2Deg));
        writtenRotation = Quaternion(0, 0, 0, 0);  // never equal: a child is checked the long way
    }
    syncedPosition = Vector2(p.x, p.y);
    syncedAngle = WrapAngle(a);
}

}  // namespace Engine
