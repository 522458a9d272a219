#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/Registry.h"
#include "engine/core/ContentLimits.h"
#include "engine/physics/ShapeLimits.h"
#include "engine/physics/WorldRange.h"

#include <box2d/b2_body.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>

#include <glm/geometric.hpp>

namespace Engine {

REGISTER_COMPONENT(EdgeCollider2D, "EdgeCollider2D") {
    t.Inherit<Collider2D>();
    t.Field("points", &EdgeCollider2D::points, [](const std::vector<Vector2>& p) { return ShapeLimits::CheckLine(p); });
    t.Field("edgeRadius", &EdgeCollider2D::edgeRadius);
}

void EdgeCollider2D::CreateFixtures(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) {
    if (points.size() < 2 || points.size() > ContentLimits::kMaxShapePoints) {
        ShapeError(ShapeLimits::CheckLine(points));
        return;
    }
    std::vector<Vector2> line;
    line.reserve(points.size());
    for (const Vector2& p : points) line.push_back(frame.Map(offset + p));
    if (!WorldRange::Holds(line)) {
        ShapeError(WorldRange::kOutside);
        return;
    }
    // Points the scales above have put too close together: one line names them, the segments between
    // them are left out and the others kept.
    if (std::string why = ShapeLimits::CheckLine(line); !why.empty()) ShapeError(why);
    // One two-sided edge per segment: Box2D's chains (and its one-sided edges) let a body through
    // from behind, and the car meets ground from both sides.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector2 a = line[i], b = line[i + 1];
        if (!(glm::distance(a, b) >= ContentLimits::kMinShapeEdge)) continue;
        b2EdgeShape shape;
        shape.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
        shape.m_radius = std::max(edgeRadius, b2_polygonRadius);
        def.shape = &shape;
        AddFixture(body, def);
    }
}

}  // namespace Engine
