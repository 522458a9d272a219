// PolygonCollider2D: a closed outline; convex outlines of up to 8 points are one shape, others are
// split into triangles (ShapeLimits checks them, at load and again under the object's scales).
#pragma once
#include "engine/physics/Collider2D.h"

#include <vector>

namespace Engine {

class PolygonCollider2D : public Collider2D {
public:
    // --- configured ---
    std::vector<Vector2> points;  // object space, world units, in order around the outline

protected:
    void CreateFixtures(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) override;
};

}  // namespace Engine
