#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/Registry.h"
#include "engine/physics/WorldRange.h"

#include <box2d/b2_body.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>

#include <glm/geometric.hpp>

namespace Engine {

REGISTER_COMPONENT(EdgeCollider2D, "EdgeCollider2D") {
    t.Inherit<Collider2D>();
    t.Field("points", &EdgeCollider2D::points);
    t.Field("edgeRadius", &EdgeCollider2D::edgeRadius);
}

void EdgeCollider2D::CreateFixtures(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) {
    if (points.size() < 2) {
        ShapeError("needs at least two points");
        return;
    }
    // One two-sided edge per segment: Box2D's chains (and its one-sided edges) let a body through
    // from behind, and the car meets ground from both sides.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2 a = frame.Map(offset + points[i]), b = frame.Map(offset + points[i + 1]);
        if (!WorldRange::Holds(a) || !WorldRange::Holds(b)) {
            ShapeError(WorldRange::kOutside);
            return;
        }
        if (glm::distance(a, b) <= b2_linearSlop) {
            ShapeError("points " + std::to_string(i) + " and " + std::to_string(i + 1) + " coincide");
            continue;
        }
        b2EdgeShape shape;
        shape.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
        shape.m_radius = std::max(edgeRadius, b2_polygonRadius);
        def.shape = &shape;
        AddFixture(body, def);
    }
}

}  // namespace Engine
