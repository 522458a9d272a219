// Joint2D: base of the joints that tie the body on the joint's object to a connected body (or to the
// world when none is set). The Box2D joint exists while the component is enabled and both bodies are
// in the world; disabling the component releases the bodies, enabling it ties them again where they
// are now. Anchors are in each body's own space, world units. Setting connectedBody after the joint
// is tied (AddComponent, then connectedBody = body) ties it to the new body before the next step.
//
// Motor convention shared by the wheel and hinge joints: speeds are degrees per second, positive
// turning the joint's own body clockwise relative to the connected body, so that a wheel given a
// positive speed rolls towards +x.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

class b2Body;
class b2Joint;
class b2World;

namespace Engine {

class PhysicsWorld2D;

struct JointMotor2D {
    float motorSpeed = 0.0f;        // degrees per second (see the convention above)
    float maxMotorTorque = 10000.0f;  // N·m
};

struct JointSuspension2D {
    float dampingRatio = 0.7f;  // 0 = undamped, 1 = critically damped
    float frequency = 2.0f;     // Hz; 0 holds the wheel rigidly on its axle
    float angle = 90.0f;        // degrees, world direction of the suspension travel when tied
};

struct JointAngleLimits2D {
    float min = 0.0f;  // degrees, clockwise from the pose in which the joint was tied
    float max = 0.0f;
};

class Joint2D : public Component {
public:
    // --- configured ---
    Ref<Rigidbody2D> connectedBody;      // empty: tied to the world
    Vector2 anchor{0, 0};                // on the own body
    Vector2 connectedAnchor{0, 0};       // on the connected body (or in the world)
    bool autoConfigureConnectedAnchor = true;  // connected anchor = where the own anchor is when tied
    bool enableCollision = false;        // whether the two bodies still collide with each other

    ~Joint2D() override;

    Rigidbody2D* attachedRigidbody() const;
    // True while the joint holds its bodies in the world.
    bool isTied() const { return joint != nullptr; }
    b2Joint* box2dJoint() const { return joint; }
    // Ties the joint again with its current settings (after changing anchors or limits by code).
    void Retie();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Builds the Box2D joint between bodyA (connected, or the world) and bodyB (own); anchors are
    // world points already worked out.
    virtual b2Joint* CreateJoint(b2World& world, b2Body& bodyA, b2Body& bodyB, Vector2 worldAnchorA,
                                 Vector2 worldAnchorB) = 0;

private:
    friend class PhysicsWorld2D;
    // Ties the bodies when both are in the world; false when it has to wait.
    bool TryTie();
    void Untie();
    void Forget();        // the world is gone
    void LostWithBody();  // Box2D destroyed the joint together with one of its bodies
    b2Joint* joint = nullptr;
    int32_t worldSlot = -1;  // place in the world's list of joints
    bool waiting = false;    // in the world's list of joints waiting for their bodies
    ObjectId tiedTo;  // the connected body the joint was tied to (code may change connectedBody later)
    bool warnedNoBody = false;
    bool warnedOwnBody = false;
};

}  // namespace Engine
