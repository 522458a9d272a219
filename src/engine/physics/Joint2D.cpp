/*
 * Keeps a Box2D joint in step with an engine component: the joint exists only while the component
 * is tied. TryTie checks that the bodies involved are in the world, works out both anchors in
 * world space and has the subclass's CreateJoint build the joint. Untie destroys it, and Retie
 * does both in turn so that changed settings take effect. When tying has to wait, the joint is
 * handed to PhysicsWorld2D through AddJoint.
 */
#include "engine/physics/Joint2D.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

namespace Engine {

REGISTER_DATA(JointMotor2D, "JointMotor2D") {
    t.Field("motorSpeed", &JointMotor2D::motorSpeed);
    t.Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}
REGISTER_DATA(JointSuspension2D, "JointSuspension2D") {
    t.Field("dampingRatio", &JointSuspension2D::dampingRatio);
    t.Field("frequency", &JointSuspension2D::frequency);
    t.Field("angle", &JointSuspension2D::angle);
}
REGISTER_DATA(JointAngleLimits2D, "JointAngleLimits2D") {
    t.Field("min", &JointAngleLimits2D::min);
    t.Field("max", &JointAngleLimits2D::max);
}
REGISTER_COMPONENT(Joint2D, "Joint2D") {
    t.Field("connectedBody", &Joint2D::connectedBody);
    t.Field("anchor", &Joint2D::anchor);
    t.Field("connectedAnchor", &Joint2D::connectedAnchor);
    t.Field("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor);
    t.Field("enableCollision", &Joint2D::enableCollision);
    // The physics stops the game on a joint between a body and itself.
    t.Check("connectedBody", [](Joint2D& j) -> std::string {
        Rigidbody2D* other = j.connectedBody.get();
        return other && other->gameObject() == j.gameObject() ? "is the joint's own body" : "";
    });
}

Joint2D::~Joint2D() { Untie(); }

Rigidbody2D* Joint2D::attachedRigidbody() const { return gameObject()->GetComponent<Rigidbody2D>(); }

void Joint2D::OnEnable() {
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    TryTie();
    world.AddJoint(this);  // waits for its bodies when they are not in the world yet
}

void Joint2D::OnDisable() {
    Untie();
    // Find may return null, so disabling a joint when there is no physics world does nothing here.
    if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->RemoveJoint(this);
}

// Returns true at once when already tied, so repeated calls never create a second joint. A false
// return leaves the joint untied and the call can be repeated; the two error cases log once per
// component through their flags.
bool Joint2D::TryTie() {
    if (joint) return true;
    Rigidbody2D* own = attachedRigidbody();
    if (!own) {
        if (!warnedNoBody) Log::Error(TypeName() + " on \"" + gameObject()->Path() + "\": needs a Rigidbody2D on its object");
        warnedNoBody = true;
        return false;
    }
    if (!own->box2dBody()) return false;
    Rigidbody2D* other = connectedBody.get();
    // An id that no longer resolves differs from no id at all: without this check the joint would
    // be tied to the ground body instead.
    if (connectedBody.id() && !other) return false;  // the connected body is gone: nothing to hold
    if (other && !other->box2dBody()) return false;
    if (other == own) {  // Box2D stops the game on a joint between a body and itself
        if (!warnedOwnBody)
            Log::Error(TypeName() + " on \"" + gameObject()->Path() + "\": field \"connectedBody\" is the joint's own body");
        warnedOwnBody = true;
        return false;
    }
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    b2Body& bodyA = other ? *other->box2dBody() : world.groundBody();
    b2Body& bodyB = *own->box2dBody();
    const Vector2 worldB = own->GetRelativePoint(anchor);
    // Overwrites connectedAnchor on each tie. With no connected body and worldB at (3, 2),
    // connectedAnchor becomes (3, 2) and worldA the same, so the anchors coincide.
    if (autoConfigureConnectedAnchor) connectedAnchor = other ? other->GetPoint(worldB) : worldB;
    const Vector2 worldA = other ? other->GetRelativePoint(connectedAnchor) : connectedAnchor;
    joint = CreateJoint(world.world(), bodyA, bodyB, worldA, worldB);
    tiedTo = connectedBody.id();
    if (joint) joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    return joint != nullptr;
}

void Joint2D::Untie() {
    if (!joint) return;
    if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) {
        // While the world is dropping, the joint is handed to it instead of being destroyed here.
        if (world->isDropping()) world->Drop(joint);
        else world->world().DestroyJoint(joint);
    }
    joint = nullptr;
}

void Joint2D::Retie() {
    if (!isActiveAndEnabled()) return;
    // Must come first, as TryTie would keep the old joint.
    Untie();
    if (!TryTie()) PhysicsWorld2D::Get().AddJoint(this);
}

void Joint2D::Forget() {
    joint = nullptr;
    worldSlot = -1;
    waiting = false;
}

// Box2D destroys a body's joints along with the body, so the pointer is only cleared; DestroyJoint
// would free it twice.
void Joint2D::LostWithBody() {
    joint = nullptr;
    // Still enabled: it ties again when both bodies are back in the world.
    if (isActiveAndEnabled() && !IsDestroying())
        if (PhysicsWorld2D* world = PhysicsWorld2D::Find()) world->AddJoint(this);
}

}  // namespace Engine
