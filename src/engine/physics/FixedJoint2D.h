// FixedJoint2D: holds two bodies rigidly in the pose they have when it is tied (a Box2D weld joint
// without spring). The car's front and back bodies, and a car body caught by a saw blade.
#pragma once
#include "engine/physics/Joint2D.h"

namespace Engine {

class FixedJoint2D : public Joint2D {
protected:
    b2Joint* CreateJoint(b2World& world, b2Body& bodyA, b2Body& bodyB, Vector2 worldAnchorA,
                         Vector2 worldAnchorB) override;
};

}  // namespace Engine
