// BoxCollider2D: a solid or trigger rectangle, centred on the offset, turned with its object.
#pragma once
#include "engine/physics/Collider2D.h"

namespace Engine {

class BoxCollider2D : public Collider2D {
public:
    // --- configured ---
    Vector2 size{1, 1};       // world units
    float edgeRadius = 0.0f;  // rounds the corners, world units

protected:
    void CreateFixtures(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) override;
};

}  // namespace Engine
