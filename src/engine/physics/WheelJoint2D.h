// WheelJoint2D: a wheel on a sprung axle. The joint's own body is the wheel, the connected body the
// chassis; the wheel turns freely about the anchor and travels along the suspension direction
// against a spring, and a motor can drive it (see Joint2D for the motor's sign).
#pragma once
#include "engine/physics/Joint2D.h"

namespace Engine {

class WheelJoint2D : public Joint2D {
public:
    // --- configured ---
    JointSuspension2D suspension;
    bool useMotor = false;
    JointMotor2D motor;

    JointMotor2D GetMotor() const { return motor; }
    void SetMotor(const JointMotor2D& m);
    bool GetUseMotor() const { return useMotor; }
    void SetUseMotor(bool on);
    void SetSuspension(const JointSuspension2D& s);
    // The wheel's turning speed relative to the chassis, degrees per second (motor sign).
    float jointSpeed() const;

protected:
    b2Joint* CreateJoint(b2World& world, b2Body& bodyA, b2Body& bodyB, Vector2 worldAnchorA,
                         Vector2 worldAnchorB) override;
};

}  // namespace Engine
