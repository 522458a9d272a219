// Wheel: one driven wheel of a car. Its object carries the wheel joint that ties it to its body and
// drives it, and the circle collider that is its shape. It turns the car's driving speed (world units
// per second at the rim) into a motor speed, lets the wheel roll freely, or holds it still, and counts
// the solid contacts touching it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace Project::Game {

class Wheel : public Engine::Component {
public:
    // --- configured ---
    Engine::Ref<Engine::WheelJoint2D> wheelJoint;  // its maximum motor torque is set in the joint
    Engine::Ref<Engine::CircleCollider2D> circleCollider;

    // Solid contacts touching the wheel now.
    int counter = 0;

    // The wheel radius, world units (the collider's radius).
    float Radius() const;
    bool IsOnObject() const { return counter > 0; }

    // Motor on at the speed that moves the rim at `moveSpeed` world units per second.
    void BeginMove(float moveSpeed);
    // Motor speed 0, then motor off: the wheel rolls freely.
    void StopMove();
    // Motor speed 0 without switching the motor: a running motor now holds the wheel still.
    void Brake();

    // Degrees per second of motor speed for a rim speed of `moveSpeed` on a wheel of `radius`.
    static float MotorSpeed(float moveSpeed, float radius);

    void Awake() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void OnCollisionExit2D(const Engine::Collision2D& collision) override;

private:
    void SetMotorSpeed(float degreesPerSecond);
};

}  // namespace Project::Game
