/*
 * Builds the rigid weld for Joint2D, which decides when to tie and hands over the anchors as world
 * points.
 */
#include "engine/physics/FixedJoint2D.h"

#include "engine/core/Registry.h"

#include <box2d/b2_body.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_world.h>

namespace Engine {

REGISTER_COMPONENT(FixedJoint2D, "FixedJoint2D") { t.Inherit<Joint2D>(); }

b2Joint* FixedJoint2D::CreateJoint(b2World& world, b2Body& bodyA, b2Body& bodyB, Vector2 worldAnchorA,
                                   Vector2 worldAnchorB) {
    b2WeldJointDef def;
    def.bodyA = &bodyA;
    def.bodyB = &bodyB;
    def.localAnchorA = bodyA.GetLocalPoint(b2Vec2(worldAnchorA.x, worldAnchorA.y));
    def.localAnchorB = bodyB.GetLocalPoint(b2Vec2(worldAnchorB.x, worldAnchorB.y));
    // The angle between the bodies at this moment becomes the one the weld holds: bodies at 0.2
    // and 0.5 rad stay 0.3 rad apart.
    def.referenceAngle = bodyB.GetAngle() - bodyA.GetAngle();
    def.stiffness = 0;  // rigid
    def.damping = 0;
    def.collideConnected = enableCollision;
    return world.CreateJoint(&def);
}

}  // namespace Engine
