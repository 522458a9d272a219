/*
 * Drives a wheel through its joint's motor: BeginMove switches the motor on and converts the rim
 * speed to degrees per second, while StopMove and Brake send zero through the same setter. Without
 * a joint these calls do nothing, and Awake only logs the missing reference.
 */
#include "car/Wheel.h"

#include "engine/app/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"

namespace Project::Game {

float Wheel::Radius() const { return circleCollider ? circleCollider->radius : 0.0f; }

float Wheel::MotorSpeed(float moveSpeed, float radius) {
    if (!(radius > 0.0f)) return 0.0f;  // a wheel without size cannot be driven
    // One turn moves the rim 2πr: speed 2 at radius 0.25 gives about 1.27 turns, or 458 degrees,
    // per second.
    return moveSpeed / (2.0f * radius * Engine::Mathf::PI) * 360.0f;
}

void Wheel::SetMotorSpeed(float degreesPerSecond) {
    if (!wheelJoint) return;
    Engine::JointMotor2D motor = wheelJoint->GetMotor();  // keeps the configured maximum torque
    motor.motorSpeed = degreesPerSecond;
    wheelJoint->SetMotor(motor);
}

void Wheel::BeginMove(float moveSpeed) {
    if (!wheelJoint) return;
    wheelJoint->SetUseMotor(true);
    SetMotorSpeed(MotorSpeed(moveSpeed, Radius()));
}

void Wheel::StopMove() {
    if (!wheelJoint) return;
    SetMotorSpeed(0.0f);
    wheelJoint->SetUseMotor(false);
}

void Wheel::Brake() { SetMotorSpeed(0.0f); }

void Wheel::Awake() {
    if (!wheelJoint || !circleCollider)
        Engine::Log::Error("Wheel on " + gameObject()->Path() + " needs its wheelJoint and circleCollider");
}

// A count, not a flag: with two contacts, losing one leaves 1.
void Wheel::OnCollisionEnter2D(const Engine::Collision2D&) { ++counter; }
void Wheel::OnCollisionExit2D(const Engine::Collision2D&) { --counter; }

}  // namespace Project::Game

using Project::Game::Wheel;

REGISTER_COMPONENT(Wheel, "Wheel") {
    t.Field("wheelJoint", &Wheel::wheelJoint);
    t.Field("circleCollider", &Wheel::circleCollider);
}
