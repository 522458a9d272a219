// HingeJoint2D: lets the own body turn about the anchor on the connected body (or a fixed point in
// the world), optionally driven by a motor and held between angle limits. The saw blades turn on them.
#pragma once
#include "engine/physics/Joint2D.h"

namespace Engine {

class HingeJoint2D : public Joint2D {
public:
    // --- configured ---
    bool useMotor = false;
    JointMotor2D motor;
    bool useLimits = false;
    JointAngleLimits2D limits;

    JointMotor2D GetMotor() const { return motor; }
    void SetMotor(const JointMotor2D& m);
    bool GetUseMotor() const { return useMotor; }
    void SetUseMotor(bool on);
    void SetLimits(const JointAngleLimits2D& l);
    void SetUseLimits(bool on);
    // Degrees turned since the joint was tied, and the turning speed (degrees per second), both with
    // the motor's sign (clockwise positive).
    float jointAngle() const;
    float jointSpeed() const;

protected:
    b2Joint* CreateJoint(b2World& world, b2Body& bodyA, b2Body& bodyB, Vector2 worldAnchorA,
                         Vector2 worldAnchorB) override;
};

}  // namespace Engine
