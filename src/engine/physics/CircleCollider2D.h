// CircleCollider2D: a solid or trigger disc (the wheels, the saw blades, coins).
#pragma once
#include "engine/physics/Collider2D.h"


namespace Engine {

class CircleCollider2D : public Collider2D {
public:
    // --- configured ---
    float radius = 0.5f;  // world units (scaled by the larger of the object's x and y scale)

protected:
    void CreateFixtures(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) override;
};

}  // namespace Engine
