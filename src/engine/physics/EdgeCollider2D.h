// EdgeCollider2D: an open line of segments (ground, ramps) that collides on both sides.
#pragma once
#include "engine/physics/Collider2D.h"

#include <vector>

namespace Engine {

class EdgeCollider2D : public Collider2D {
public:
    // --- configured ---
    std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};  // object space, world units
    float edgeRadius = 0.0f;                                    // thickens the line, world units

protected:
    void CreateFixtures(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) override;
};

}  // namespace Engine
