/*
 * Turns the suspension and motor settings into a Box2D wheel joint and passes later changes on to
 * it. CreateJoint reads the fields, while the motor setters store the field before they look for a
 * joint, so a value set while there is none still counts when one is made. A new suspension goes
 * through Retie instead of being written into the joint.
 */
#include "engine/physics/WheelJoint2D.h"

#include "engine/core/Registry.h"
#include "engine/physics/Pose2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <cmath>

namespace Engine {

REGISTER_COMPONENT(WheelJoint2D, "WheelJoint2D") {
    t.Inherit<Joint2D>();
    t.Field("suspension", &WheelJoint2D::suspension);
    t.Field("useMotor", &WheelJoint2D::useMotor);
    t.Field("motor", &WheelJoint2D::motor);
}

namespace {
// Our motor speeds turn the own body (Box2D's body B) clockwise: Box2D's turn counter-clockwise.
float ToB2Speed(float degreesPerSecond) { return -degreesPerSecond * Mathf::Deg2Rad; }
}  // namespace

b2Joint* WheelJoint2D::CreateJoint(b2World& world, b2Body& bodyA, b2Body& bodyB, Vector2 worldAnchorA,
                                   Vector2 worldAnchorB) {
    b2WheelJointDef def;
    def.bodyA = &bodyA;
    def.bodyB = &bodyB;
    def.localAnchorA = bodyA.GetLocalPoint(b2Vec2(worldAnchorA.x, worldAnchorA.y));
    def.localAnchorB = bodyB.GetLocalPoint(b2Vec2(worldAnchorB.x, worldAnchorB.y));
    const float a = suspension.angle * Mathf::Deg2Rad;
    // The angle is a world direction at creation (90 degrees gives (0, 1), straight up), stored in
    // body A's space so that the axis then turns with that body.
    def.localAxisA = bodyA.GetLocalVector(b2Vec2(std::cos(a), std::sin(a)));
    if (suspension.frequency > 0) {
        b2LinearStiffness(def.stiffness, def.damping, suspension.frequency, suspension.dampingRatio, &bodyA, &bodyB);
    } else {
        // No spring: the wheel sits rigidly on its axle.
        def.enableLimit = true;
        def.lowerTranslation = def.upperTranslation = 0;
    }
    def.enableMotor = useMotor;
    // A motorSpeed of 360 degrees per second becomes about -6.28 radians per second.
    def.motorSpeed = ToB2Speed(motor.motorSpeed);
    def.maxMotorTorque = motor.maxMotorTorque;
    def.collideConnected = enableCollision;
    return world.CreateJoint(&def);
}

void WheelJoint2D::SetMotor(const JointMotor2D& m) {
    motor = m;
    if (auto* j = static_cast<b2WheelJoint*>(box2dJoint())) {
        j->SetMotorSpeed(ToB2Speed(m.motorSpeed));
        j->SetMaxMotorTorque(m.maxMotorTorque);
        // Sleeping bodies are not solved, so the new motor values would do nothing until something
        // woke them.
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
}

void WheelJoint2D::SetUseMotor(bool on) {
    useMotor = on;
    if (auto* j = static_cast<b2WheelJoint*>(box2dJoint())) j->EnableMotor(on);  // wakes both bodies
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& s) {
    suspension = s;
    Retie();
}

float WheelJoint2D::jointSpeed() const {
    auto* j = static_cast<b2WheelJoint*>(box2dJoint());
    // Negated like ToB2Speed, so a wheel that reaches a motorSpeed of 360 reads as 360 here.
    return j ? -j->GetJointAngularSpeed() * Mathf::Rad2Deg : 0.0f;
}

}  // namespace Engine
