/*
 * Creates the Box2D revolute joint from the configured fields and keeps a live joint in step with
 * them. Each setter stores the value first and then passes it to the joint if there is one, so a
 * change made while untied takes effect at the next CreateJoint. Angles and speeds change sign and
 * unit on their way to and from Box2D.
 */
#include "engine/physics/HingeJoint2D.h"

#include "engine/core/Registry.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

namespace Engine {

REGISTER_COMPONENT(HingeJoint2D, "HingeJoint2D") {
    t.Inherit<Joint2D>();
    t.Field("useMotor", &HingeJoint2D::useMotor);
    t.Field("motor", &HingeJoint2D::motor);
    t.Field("useLimits", &HingeJoint2D::useLimits);
    t.Field("limits", &HingeJoint2D::limits);
}

namespace {
// Clockwise positive at our API (see Joint2D); Box2D's angles turn counter-clockwise.
float ToB2(float degrees) { return -degrees * Mathf::Deg2Rad; }
}  // namespace

b2Joint* HingeJoint2D::CreateJoint(b2World& world, b2Body& bodyA, b2Body& bodyB, Vector2 worldAnchorA,
                                   Vector2 worldAnchorB) {
    b2RevoluteJointDef def;
    def.bodyA = &bodyA;
    def.bodyB = &bodyB;
    def.localAnchorA = bodyA.GetLocalPoint(b2Vec2(worldAnchorA.x, worldAnchorA.y));
    def.localAnchorB = bodyB.GetLocalPoint(b2Vec2(worldAnchorB.x, worldAnchorB.y));
    def.referenceAngle = bodyB.GetAngle() - bodyA.GetAngle();
    def.enableLimit = useLimits;
    // Negating swaps the ends of the range, so max gives the lower bound: limits of -30 to 45
    // degrees become -45 to 30 degrees, about -0.785 to 0.524 rad.
    def.lowerAngle = ToB2(limits.max);
    def.upperAngle = ToB2(limits.min);
    def.enableMotor = useMotor;
    def.motorSpeed = ToB2(motor.motorSpeed);
    def.maxMotorTorque = motor.maxMotorTorque;
    def.collideConnected = enableCollision;
    return world.CreateJoint(&def);
}

void HingeJoint2D::SetMotor(const JointMotor2D& m) {
    motor = m;
    if (auto* j = static_cast<b2RevoluteJoint*>(box2dJoint())) {
        j->SetMotorSpeed(ToB2(m.motorSpeed));
        j->SetMaxMotorTorque(m.maxMotorTorque);
        // Box2D does not solve sleeping bodies, so both are woken for the motor to act at once.
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
}

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(box2dJoint())) j->EnableMotor(on);
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& l) {
    limits = l;
    if (auto* j = static_cast<b2RevoluteJoint*>(box2dJoint())) j->SetLimits(ToB2(l.max), ToB2(l.min));
}

void HingeJoint2D::SetUseLimits(bool on) {
    useLimits = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(box2dJoint())) j->EnableLimit(on);
}

float HingeJoint2D::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(box2dJoint());
    // An untied joint also reads 0; isTied() tells that apart from a joint that has not turned.
    return j ? -j->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    auto* j = static_cast<b2RevoluteJoint*>(box2dJoint());
    return j ? -j->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

}  // namespace Engine
